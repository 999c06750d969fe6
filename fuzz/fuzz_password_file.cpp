// pw.dat from any bytes: the reader takes at most three lines, none of which
// holds a line end, and a file composed of those lines reads back the same.
#include "fuzz/fuzz_check.h"

#include "core/access/password_file.h"

#include <cstdint>

using namespace qdx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    const PasswordFile::Lines lines = PasswordFile::parse(contents);
    qsizetype taken = 0;
    for (const QByteArray &line : lines) {
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
        taken += line.size();
    }
    FUZZ_CHECK(taken <= contents.size());

    // The filler may hold CR and LF of its own; only the three lines count.
    const QByteArray filler = contents.left(PasswordFile::kFillerLength);
    FUZZ_CHECK(PasswordFile::parse(PasswordFile::compose(lines, filler)) == lines);
    return 0;
}
