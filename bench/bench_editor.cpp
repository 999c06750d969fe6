// Times the settings editor with a whole configuration: EditConfig_Value of a
// full image and SaveConfigVal1, on the model alone and with the " Edit Config "
// page bound to it. Prints the median of each.

#include "core/config/module_identity.h"
#include "core/config/parameter_image.h"
#include "core/config/parameter_table.h"
#include "core/editor/editor_model.h"
#include "core/i18n/language.h"
#include "core/link/module_address.h"
#include "ui/editor/edit_config_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qdx;

namespace {

// Two full configurations that differ in every parameter a control shows, so
// that each load moves every control.
ParameterImage image(int moduleModel, bool second)
{
    // Indexed by parameter number; numbers the table does not list stay 0.
    std::array<quint16, ParameterImage::kParameters> v{};
    for (const ParameterInfo &p : ParameterTable::all()) {
        const ParamRange r = p.rangeFor(moduleModel);
        // The default is kept for Spare and is the base CurvePoint adds its offset to.
        int value = p.defaultFor(moduleModel);
        switch (p.kind) {
        case ParamKind::Slider:
        case ParamKind::List:
        case ParamKind::Spin:
        case ParamKind::Text:
            // Low end in one image, high end in the other.
            value = second ? r.max : r.min;
            break;
        case ParamKind::Check:
        case ParamKind::ModuleType:
            // Check and module-type values are min or min + 1.
            value = r.min + (second ? 1 : 0);
            break;
        case ParamKind::OptionGroup:
            value = second ? 2 : 0;
            break;
        case ParamKind::CrankCode:
            value = second ? 3 : 4;
            break;
        case ParamKind::CurvePoint:
            value = value + (second ? 10 : 0);
            break;
        case ParamKind::Spare:
            break;
        }
        v[size_t(p.number)] = quint16(value);
    }
    // Set after the loop, so these three are 1 in both images whatever the table gave them.
    v[81] = 1;
    v[82] = 1;
    v[83] = 1;
    return ParameterImage::fromValues(v);
}

// Times work(i) for i from 0 to runs - 1 and returns the middle of the sorted times: for 300 runs,
// the 151st smallest (index 150). Runs must be at least 1, or times[0] reads an empty vector.
double medianMicroseconds(int runs, const std::function<void(int)> &work)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work(i);
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void report(const char *what, double us)
{
    std::printf("%-58s %10.1f us  (%.2f ms)\n", what, us, us / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already chosen, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A first argument of "zh" gives the Chinese interface; anything else, English.
    const bool chinese = argc > 1 && QByteArray(argv[1]) == "zh";
    applyInterfaceLanguage(chinese ? kChinese : kEnglish);

    constexpr int kRuns = 300;
    for (int moduleModel : {0, 1}) {
        // Workers index these with i % 2, so consecutive loads alternate and each one changes
        // every control.
        const ParameterImage images[2] = {image(moduleModel, false), image(moduleModel, true)};
        std::printf("%s model, %s interface, median of %d runs\n", moduleModel ? "U/E" : "K",
                    chinese ? "Chinese" : "English", kRuns);

        {
            // A model with no page bound gives the model-only figures; the second block builds its
            // own for the page.
            ModuleIdentity identity(moduleModel);
            ModuleAddress address;
            EditorModel model(identity, &address);
            model.startUp();
            report("  model:  EditConfig_Value (full image)",
                   medianMicroseconds(kRuns, [&](int i) { model.EditConfig_Value(images[i % 2]); }));
            report("  model:  SaveConfigVal1",
                   medianMicroseconds(kRuns, [&](int) { (void)model.SaveConfigVal1(); }));
        }
        {
            ModuleIdentity identity(moduleModel);
            ModuleAddress address;
            EditorModel model(identity, &address);
            model.startUp();
            EditConfigPage page(&model);
            page.resize(1000, 700);
            page.show();
            page.subPages()->setCurrentIndex(4);
            // Lets the show, layout and first paint finish before anything is timed.
            QApplication::processEvents();
            report("  window: EditConfig_Value (every widget bound)",
                   medianMicroseconds(kRuns, [&](int i) { model.EditConfig_Value(images[i % 2]); }));
            report("  window: EditConfig_Value + layout and paint",
                   medianMicroseconds(kRuns, [&](int i) {
                       model.EditConfig_Value(images[i % 2]);
                       QApplication::processEvents();
                       page.repaint();
                   }));
            report("  window: SaveConfigVal1 (focused field checked first)",
                   medianMicroseconds(kRuns, [&](int) {
                       // The focused field is committed before every save.
                       page.commitFocusedField();
                       (void)model.SaveConfigVal1();
                   }));
        }
    }
    return 0;
}
