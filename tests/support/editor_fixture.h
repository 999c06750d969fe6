/*
 * Test helpers built around an editor model as the main window sets it up. EditorFixture owns the
 * application state, the module identity, the module address and the model. defaultImage builds a
 * parameter image from each parameter's default for a model. snapshot flattens everything the
 * model shows into comparable lines.
 */
#pragma once

#include "core/access/app_state.h"
#include "core/config/module_identity.h"
#include "core/config/parameter_image.h"
#include "core/config/parameter_table.h"
#include "core/editor/editor_model.h"
#include "core/i18n/language.h"
#include "core/link/module_address.h"
#include "tests/support/control_guard.h"

#include <QStringList>

#include <memory>

namespace qdx::test {

// An editor model as the main window holds it, after its start-up.
struct EditorFixture
{
    // Declared before `model`, so these members are built before the model that receives them and
    // destroyed after it.
    AppState state;
    ModuleIdentity identity;
    ModuleAddress address;
    std::unique_ptr<EditorModel> model;

    // With `startUp` false the model is left before its start-up, so a test can run it itself.
    explicit EditorFixture(int moduleModel, bool startUp = true)
        : identity(moduleModel)
    {
        state.ModuleModel = quint8(moduleModel);
        state.InterfaceLanguage = currentInterfaceLanguage();
        model = std::make_unique<EditorModel>(identity, &address);
        if (startUp)
            model->startUp();
    }
    EditorModel &m() { return *model; }
};

// The image of the defaults of every parameter for a model.
inline ParameterImage defaultImage(int moduleModel)
{
    // Zero-initialised, so any slot that no table entry sets stays 0.
    std::array<quint16, ParameterImage::kParameters> v{};
    for (const ParameterInfo &p : ParameterTable::all())
        v[size_t(p.number)] = p.defaultFor(moduleModel);
    return ParameterImage::fromValues(v);
}

// Everything the model shows, one line per control, for "nothing changed" checks.
inline QStringList snapshot(const EditorModel &m)
{
    QStringList out;
    for (const QString &name : m.controlNames()) {
        // Value, range, text with entries, visibility and colour share one line, so a change to
        // any of them changes that control's line.
        out << QStringLiteral("%1 v=%2 [%3..%4] t=%5 e=%6 vis=%7 c=%8")
                   .arg(name)
                   .arg(m.value(name))
                   .arg(m.minimum(name))
                   .arg(m.maximum(name))
                   .arg(m.text(name), m.entries(name).join(u'|'))
                   .arg(m.isVisible(name))
                   .arg(int(m.colour(name)));
    }
    // The module type, the label and every curve cell by table, column and point follow the
    // controls.
    out << m.moduleType().text() << m.moduleLabel();
    for (int t = 0; t < SenderCurves::kTables; ++t)
        for (int k = 0; k < SenderCurves::columnCount(SenderCurves::Table(t)); ++k)
            for (int i = 0; i < SenderCurves::kPoints; ++i)
                out << m.curves().cellText(SenderCurves::Table(t), i, k);
    return out;
}

} // namespace qdx::test
