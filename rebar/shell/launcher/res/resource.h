// Resource numbers of MobrelRC.tzr.
#define IDD_SPLASH 102
#define IDD_ODBC_ERROR 103
#define IDI_LAUNCHER 128
#define IDB_SPLASH 136
#define IDC_ODBC_LINK 1000
#define IDC_ODBC_MESSAGE 1001
