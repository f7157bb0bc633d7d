// resource.h: identifiers of the library's Windows resources.
#pragma once

// The progress window of the VBScript page scan.
#define IDD_HELP_INDEX_PROGRESS 2000
// Its message text and its progress bar.
#define IDC_PROGRESS_MESSAGE 1186
#define IDC_PROGRESS_BAR 1371
