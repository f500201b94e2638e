// Ids of the test dialogs.
#define IDD_FORM 100
#define IDD_CHILD 101
#define IDD_PAGE1 102
// The wizard test answers IDD_PAGE2 + 100, 203, as a page that does not exist, so none of its
// pages may take that id.
#define IDD_PAGE2 103
#define IDD_SHEET 104

// The scripts in the sheet tests write 1001 and 1004 as plain numbers, so a change here must be
// made there too.
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_LENGTH 1003
#define IDC_ROUND 1004
#define IDC_MM 1005
#define IDC_CM 1006
#define IDC_M 1007
#define IDC_GRADE 1008
#define IDC_HISTORY 1009
#define IDC_LIST 1010
#define IDC_ROWS 1011
#define IDC_SLIDER 1012
#define IDC_SPIN 1013
#define IDC_PROGRESS 1014
#define IDC_MORE 1015
#define IDC_TABS 1016
#define IDC_NOTE 1017
#define IDC_DISABLED 1018

#define IDR_POPUP 200
#define ID_ADD 40001
#define ID_DELETE 40002
#define ID_SORT 40003

#define IDD_TREE 105
#define IDC_TREE 1020
#define IDC_TOOLS 1021
#define IDC_STATUS 1022
#define IDC_SPLIT 1023
#define IDR_TOOLS 201
#define IDS_READY 300
#define ID_INDICATOR_CAPS 301
#define ID_INDICATOR_NUM 302
#define IDD_ODLIST 106
#define IDC_ODLIST 1024
#define IDB_MARK 400
