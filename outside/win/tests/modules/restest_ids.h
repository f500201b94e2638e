// Resource numbers of ResTest.tzr.
#pragma once

// String resources are stored in blocks of 16 ids: 1 to 3 share block 1, 20 falls in block 2, and
// 4000 opens block 251.
#define IDS_HELLO 1
#define IDS_LONG 2
#define IDS_EMPTY 3
#define IDS_ONLY_ENGLISH 20
#define IDS_BIG 4000

#define IDD_OPTIONS 102
#define IDD_CLASSIC 103
#define IDR_MAIN 200
#define IDR_TABLE 300
#define IDI_APP 128
#define IDB_MATLIB 107

#define IDC_NAME 1001
#define IDC_GRADE 1002
#define IDC_ROUND 1003
#define IDC_MM 1004
#define IDC_LIST 1005
#define IDC_SLIDER 1006

#define ID_FILE_OPEN 40001
#define ID_FILE_RECENT 40002
#define ID_FILE_EXIT 40003
#define ID_VIEW_GRID 40010
