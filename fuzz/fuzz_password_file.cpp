// pw.dat from any bytes: the reader takes at most three lines, none of which
// holds a line end; reading stops as soon as they are complete; and a file
// composed of those lines reads back the same.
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

    // The reader stops at the end of the third line: what it has then reads the
    // same as the whole file.
    for (qsizetype n = 0; n <= contents.size() && n <= 4096; ++n) {
        const QByteArray start = contents.left(n);
        if (PasswordFile::holdsThreeLines(start)) {
            FUZZ_CHECK(PasswordFile::parse(start) == lines);
            break;
        }
    }

    // The filler may hold CR and LF of its own; only the three lines count.
    const QByteArray filler = contents.left(PasswordFile::kFillerLength);
    FUZZ_CHECK(PasswordFile::parse(PasswordFile::compose(lines, filler)) == lines);
    return 0;
}
