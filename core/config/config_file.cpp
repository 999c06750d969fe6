#include "core/config/config_file.h"

#include "core/config/number_text.h"
#include "core/config/parameter_table.h"
#include "core/config/transfer_messages.h"
#include "core/config/config_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qdx {

QString ConfigFile::header(int moduleModel)
{
    return moduleModel == 1 ? QStringLiteral("QDX7200U00") : QStringLiteral("QDX7200K00");
}

bool ConfigFile::headerAccepted(QStringView text, int moduleModel)
{
    const QStringView head = text.left(8);
    if (head == u"QDX72000")
        return true;
    return head == QStringView(header(moduleModel)).left(8);
}

QString ConfigFile::text(const std::array<quint16, ParameterImage::kParameters> &values, int moduleModel)
{
    QString out = header(moduleModel);
    out.reserve(kTextLength);
    for (quint16 v : values)
        out += QStringLiteral("%1").arg(v, kFieldLength, 10, QLatin1Char('0'));
    return out;
}

double ConfigFile::fieldValue(QStringView field)
{
    return roundHalfEven(leadingNumber(field));
}

ConfigFile::Result ConfigFile::parse(QStringView text, int moduleModel)
{
    Result result;
    if (!headerAccepted(text, moduleModel)) {
        result.status = Status::WrongHeader;
        return result;
    }
    std::array<quint16, ParameterImage::kParameters> values{};
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        const qsizetype at = kHeaderLength + qsizetype(kFieldLength) * n;
        const QStringView field = at < text.size() ? text.mid(at, kFieldLength) : QStringView();
        const double v = fieldValue(field);
        if (!(v >= 0 && v <= 65535)) {
            result.status = Status::FieldOutOfRange;
            result.parameter = n;
            result.fieldText = field.toString();
            return result;
        }
        values[size_t(n)] = quint16(v);
    }
    result.image = ParameterImage::fromValues(values);
    if (!result.image.belongsToModel(moduleModel)) {
        result.status = Status::OtherModel;
        result.parameter = ParameterTable::kModuleTypeParameter;
        result.moduleTypeCode = result.image.moduleTypeCode();
        result.image = ParameterImage();
        return result;
    }
    result.status = Status::Loaded;
    return result;
}

ConfigFile::Result ConfigFile::read(const QString &path, int moduleModel)
{
    Result result;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // A folder, a device or a pipe: never read from it.
        result.detail = TransferMessages::notARegularFile(info.isDir());
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.detail = file.errorString();
        return result;
    }
    // Bounded, whatever size the file claims.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.detail = file.errorString();
        return result;
    }
    if (bytes.size() > kMaxFileSize) {
        result.status = Status::TooLarge;
        return result;
    }
    // One character per byte, so that field positions are byte positions.
    return parse(QString::fromLatin1(bytes), moduleModel);
}

ConfigFile::Result ConfigFile::load(const QString &path, ConfigHolder &editor)
{
    Result result = read(path, editor.moduleModel());
    if (result.ok() && !editor.EditConfig_Value(result.image)) {
        // parse() has checked the model already; this only guards the editor's rule.
        result.status = Status::OtherModel;
        result.parameter = ParameterTable::kModuleTypeParameter;
        result.moduleTypeCode = result.image.moduleTypeCode();
    }
    return result;
}

ConfigFile::Result ConfigFile::write(const QString &path, const QString &text)
{
    Result result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.status = Status::WriteFailed;
        result.detail = file.errorString();
        return result;
    }
    const QByteArray bytes = text.toLatin1() + "\r\n";
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        result.status = Status::WriteFailed;
        result.detail = file.errorString();
        file.cancelWriting();
        return result;
    }
    result.status = Status::Saved;
    return result;
}

ConfigFile::Result ConfigFile::save(const QString &path, const ConfigHolder &editor)
{
    int failed = -1;
    const auto values = editor.parameterValues(&failed);
    if (!values) {
        Result result;
        result.status = Status::NotCollected;
        result.parameter = failed;
        return result;
    }
    return write(path, text(*values, editor.moduleModel()));
}

Message ConfigFile::message(const Result &result, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (result.status) {
    case Status::Loaded:
    case Status::Saved:
        break;
    case Status::WrongHeader:
        return TransferMessages::loadWrongHeader();
    case Status::FieldOutOfRange:
        return TransferMessages::loadFieldOutOfRange(result.parameter, result.fieldText);
    case Status::OtherModel:
        return TransferMessages::loadOtherModel(result.moduleTypeCode);
    case Status::TooLarge:
        return TransferMessages::loadTooLarge(kMaxFileSize);
    case Status::Unreadable:
        return TransferMessages::loadUnreadable(name, result.detail);
    case Status::NotCollected:
        return TransferMessages::saveNothingToCollect(result.parameter);
    case Status::WriteFailed:
        return TransferMessages::saveFailed(name, result.detail);
    }
    return {};
}

QString ConfigFile::fileTitle(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace qdx
