// Result codes shared by the GTS model code: 0 success, 1 error, 2 allocation failure;
// 3 and 5 count as success wherever steps are chained.
#pragma once

namespace GTSResultCode {
inline bool IsSuccess(int code) { return code == 0 || code == 3 || code == 5; }
}  // namespace GTSResultCode
