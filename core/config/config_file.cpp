/*
 * Turns the 154 parameter values into the one-line .Qdx text and back, and reports why a file was
 * refused or not saved. read() bounds the file and hands its bytes as text to parse(), which
 * checks the header, the line length, each field and finally the model. load() then offers an
 * accepted image to the editor's EditConfig_Value, while save() collects the editor's values
 * through parameterValues() before text() and write(). Each outcome comes back as a Result whose
 * status, parameter, fieldText, fields and moduleTypeCode are what message() turns into the user's
 * report.
 */
#include "core/config/config_file.h"

#include "core/config/number_text.h"
#include "core/config/parameter_table.h"
#include "core/config/transfer_messages.h"
#include "core/config/config_holder.h"
#include "core/files/plain_file.h"

#include <QDir>
#include <QFileInfo>

namespace qdx {

QString ConfigFile::header(int moduleModel)
{
    // Any model other than 1 gets the K header, so 0 gives "QDX7200K00".
    return moduleModel == 1 ? QStringLiteral("QDX7200U00") : QStringLiteral("QDX7200K00");
}

bool ConfigFile::headerAccepted(QStringView text, int moduleModel)
{
    const QStringView head = text.left(8);
    // Only the first eight characters are compared, so the header's last two characters are never
    // checked; "QDX72000" passes for either model.
    if (head == u"QDX72000")
        return true;
    return head == QStringView(header(moduleModel)).left(8);
}

QString ConfigFile::text(const std::array<quint16, ParameterImage::kParameters> &values, int moduleModel)
{
    QString out = header(moduleModel);
    out.reserve(kTextLength);
    // Each value is zero-padded to five digits (42 gives "00042", 65535 fills the field), so the
    // text is always 10 + 154 x 5 = 780 characters.
    for (quint16 v : values)
        out += QStringLiteral("%1").arg(v, kFieldLength, 10, QLatin1Char('0'));
    return out;
}

double ConfigFile::fieldValue(QStringView field)
{
    return roundHalfEven(leadingNumber(field));
}

bool ConfigFile::isNumberField(QStringView field)
{
    // Blanks may stand anywhere; a second point, a sign or a letter fails the field, and a field
    // of only blanks or points fails for want of a digit.
    bool digit = false;
    bool point = false;
    for (QChar c : field) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u' ')
            return false;
    }
    return digit;
}

ConfigFile::Result ConfigFile::parse(QStringView text, int moduleModel)
{
    Result result;
    if (!headerAccepted(text, moduleModel)) {
        result.status = Status::WrongHeader;
        return result;
    }
    // The configuration is the file's one line; a cut or damaged file is refused
    // rather than read as zeros.
    qsizetype lineEnd = 0;
    // Only the first line counts; anything after the first CR or LF is ignored.
    while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;
    const QStringView line = text.left(qMin<qsizetype>(lineEnd, kTextLength));
    // Only whole fields count: a line of 779 characters gives (779 - 10) / 5 = 153 fields and is
    // Incomplete; a line shorter than the header gives 0 through qMax; a longer line is first cut
    // to 780.
    const int fields = int(qMax<qsizetype>(0, line.size() - kHeaderLength) / kFieldLength);
    if (fields < ParameterImage::kParameters) {
        result.status = Status::Incomplete;
        result.fields = fields;
        return result;
    }
    std::array<quint16, ParameterImage::kParameters> values{};
    for (int n = 0; n < ParameterImage::kParameters; ++n) {
        const QStringView field = line.mid(kHeaderLength + qsizetype(kFieldLength) * n, kFieldLength);
        // Set before the checks so that a refused field is reported with its number and text; both
        // are cleared once every field has passed.
        result.parameter = n;
        result.fieldText = field.toString();
        if (!isNumberField(field)) {
            result.status = Status::NotANumber;
            return result;
        }
        const double v = fieldValue(field);
        // Written as a negated range test so that a NaN also lands in FieldOutOfRange.
        if (!(v >= 0 && v <= 65535)) {
            result.status = Status::FieldOutOfRange;
            return result;
        }
        values[size_t(n)] = quint16(v);
    }
    result.parameter = -1;
    result.fieldText.clear();
    result.image = ParameterImage::fromValues(values);
    // The model test needs the whole image, so it comes after all fields; the image stays in the
    // Result for the report.
    if (!result.image.belongsToModel(moduleModel)) {
        result.status = Status::OtherModel;
        result.parameter = ParameterTable::kModuleTypeParameter;
        result.moduleTypeCode = result.image.moduleTypeCode();
        return result;
    }
    result.status = Status::Loaded;
    return result;
}

ConfigFile::Result ConfigFile::read(const QString &path, int moduleModel)
{
    Result result;
    // Bounded, whatever size the file claims; a folder, a pipe or a device is
    // never read from.
    const PlainFile::ReadResult file = PlainFile::read(path, kMaxFileSize);
    // The status stays at its default, Unreadable, with the system's reason in detail.
    if (!file.ok) {
        result.detail = file.error;
        return result;
    }
    // A read cut at kMaxFileSize is refused as TooLarge rather than parsed from its first part.
    if (file.cut) {
        result.status = Status::TooLarge;
        return result;
    }
    // One character per byte, so that field positions are byte positions.
    return parse(QString::fromLatin1(file.bytes), moduleModel);
}

ConfigFile::Result ConfigFile::load(const QString &path, ConfigHolder &editor)
{
    Result result = read(path, editor.moduleModel());
    // The editor is only asked when parse() accepted the file, so a refused file never reaches it.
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
    // The text goes out as Latin-1, mirroring how read() takes one byte per character.
    const PlainFile::Result saved = PlainFile::replace(path, text.toLatin1() + "\r\n");
    if (!saved) {
        result.status = Status::WriteFailed;
        result.detail = saved.error;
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
    // The native path is used only in the Unreadable and WriteFailed messages.
    const QString name = QDir::toNativeSeparators(path);
    switch (result.status) {
    // Success has nothing to report and falls through to the empty Message at the end.
    case Status::Loaded:
    case Status::Saved:
        break;
    case Status::WrongHeader:
        return TransferMessages::loadWrongHeader();
    case Status::Incomplete:
        return TransferMessages::loadIncomplete(result.fields, ParameterImage::kParameters);
    case Status::NotANumber:
        return TransferMessages::loadNotANumber(result.parameter, result.fieldText);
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
