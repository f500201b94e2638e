#pragma once

#include "OvPlPrinterInfo.h"

// The 48 sheets of the PDF configuration, built on first use.
const psvPaperInfoArray& pdfSheets();
