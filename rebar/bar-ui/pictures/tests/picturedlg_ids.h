// Ids of the picture test dialog.
#pragma once
#define IDD_PICTURE 300
#define IDC_PICTURE 1000
