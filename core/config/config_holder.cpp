/*
 * Collects all 154 parameters through the subclass's parameterValue, stopping at the first that
 * cannot be collected.
 */
#include "core/config/config_holder.h"

namespace qdx {

std::optional<std::array<quint16, ParameterImage::kParameters>> ConfigHolder::parameterValues(int *failed) const
{
    std::array<quint16, ParameterImage::kParameters> values{};
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        const std::optional<quint16> v = parameterValue(n);
        if (!v) {
            // The failed number is only written when a pointer was given.
            if (failed)
                *failed = n;
            return std::nullopt;
        }
        values[size_t(n)] = *v;
    }
    return values;
}

} // namespace qdx
