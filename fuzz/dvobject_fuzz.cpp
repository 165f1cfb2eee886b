// The reader of the first-order equation document (.dvg) on arbitrary bytes.
#include "fuzz/topicdoc_fuzz.h"
#include "plotting/topicdocs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzTopicDocument<tdvobject>(data, size);
}
