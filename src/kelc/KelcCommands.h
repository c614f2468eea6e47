#pragma once

#include "kelc/KelcOptions.h"

namespace kel::kelc {

// The commands; each returns the exit status.
int RunCompile(const KelcOptions& options);
int RunUnravel(const KelcOptions& options);
int RunDatabase(const KelcOptions& options);
int RunUpload(const KelcOptions& options);
int RunDownload(const KelcOptions& options);
int RunReflash(const KelcOptions& options);

}  // namespace kel::kelc
