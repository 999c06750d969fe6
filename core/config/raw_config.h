#pragma once

#include "core/config/config_holder.h"

namespace qdx {

// A configuration held exactly as it stands, without an editor: a read keeps
// every value the controller holds, a write sends every value of the file.
// It takes any configuration of its model.
class RawConfig : public ConfigHolder
{
public:
    explicit RawConfig(int moduleModel)
        : m_model(moduleModel == 1 ? 1 : 0)
    {}

    int moduleModel() const override { return m_model; }

    bool EditConfig_Value(const ParameterImage &image) override
    {
        if (!image.belongsToModel(m_model))
            return false;
        m_image = image;
        return true;
    }

    std::optional<quint16> parameterValue(int n) const override
    {
        if (n < 0 || n >= ParameterImage::kParameters)
            return std::nullopt;
        return m_image.value(n);
    }

    ModuleType moduleType() const override { return m_image.moduleType(); }
    ModuleType chosenModuleType() const override { return m_image.moduleType(); }

    const ParameterImage &image() const { return m_image; }

private:
    int m_model;
    ParameterImage m_image;
};

} // namespace qdx
