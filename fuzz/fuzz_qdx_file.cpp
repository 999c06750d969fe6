// Configuration files from any bytes. The reader never crashes; a file it
// accepts is written and read again unchanged; and through the editor, a load,
// a save and a second load give the same file text both times.
#include "fuzz/fuzz_check.h"

#include "core/config/config_file.h"
#include "core/config/module_identity.h"
#include "core/editor/editor_model.h"
#include "core/link/module_address.h"

#include <QString>

#include <cstdint>

using namespace qdx;

namespace {

// The text the editor saves after showing `image`.
std::optional<QString> throughEditor(const ParameterImage &image, int model)
{
    ModuleIdentity identity(model);
    ModuleAddress address;
    EditorModel editor(identity, &address);
    editor.startUp();
    FUZZ_CHECK(editor.EditConfig_Value(image));
    return editor.SaveConfigVal1();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int model = 0; model <= 1; ++model) {
        const ConfigFile::Result read = ConfigFile::parse(text, model);
        if (!read.ok())
            continue;
        FUZZ_CHECK(read.image.belongsToModel(model));

        const QString written = ConfigFile::text(read.image.values(), model);
        FUZZ_CHECK(written.size() == ConfigFile::kTextLength);
        const ConfigFile::Result again = ConfigFile::parse(written, model);
        FUZZ_CHECK(again.ok());
        FUZZ_CHECK(again.image.values() == read.image.values());

        // Every value the editor shows can be collected, and what it saves it
        // shows again as it was.
        const std::optional<QString> first = throughEditor(read.image, model);
        FUZZ_CHECK(first.has_value());
        const ConfigFile::Result reloaded = ConfigFile::parse(*first, model);
        FUZZ_CHECK(reloaded.ok());
        const std::optional<QString> second = throughEditor(reloaded.image, model);
        FUZZ_CHECK(second.has_value());
        FUZZ_CHECK(*second == *first);
    }
    return 0;
}
