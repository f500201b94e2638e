// The export macro of Graphics.dll.
#pragma once

#define OVGS_API __attribute__((visibility("default")))
