// The reader of the document of a system of two equations (.sde) on arbitrary bytes.
#include "fuzz/topicdoc_fuzz.h"
#include "plotting/topicdocs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzTopicDocument<tlindvobject>(data, size);
}
