#pragma once
// Every heap allocation of a program linked with this library is counted, so a benchmark or a
// test can tell how many a stretch of work made: read the count before and after it.

namespace support {

long allocationCount();

}  // namespace support
