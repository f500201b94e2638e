// The settings sheet.
