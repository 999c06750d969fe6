#pragma once

#include "core/config/parameter_image.h"
#include "core/messages/message.h"

#include <QString>
#include <QStringView>

namespace qdx {

class ConfigHolder;

// Configuration files (.Qdx): one line of text, a ten-character header
// ("QDX7200K00" or "QDX7200U00") and the 154 parameters as five-digit fields.
class ConfigFile
{
public:
    static constexpr int kHeaderLength = 10;
    static constexpr int kFieldLength = 5;
    static constexpr int kTextLength = kHeaderLength + kFieldLength * ParameterImage::kParameters; // 780
    // A configuration file is 782 bytes at most; anything much larger is not one.
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    enum class Status {
        Loaded,          // accepted (read, parse) and shown in the editor (load)
        Saved,           // written whole (write, save)
        WrongHeader,     // not a file of this model
        Incomplete,      // fewer than 154 complete fields after the header
        NotANumber,      // a field holds something other than digits, blanks and one decimal point
        FieldOutOfRange, // a field outside 0..65535
        OtherModel,      // parameter 99 belongs to the other model
        TooLarge,        // larger than kMaxFileSize
        Unreadable,      // cannot be opened or read, or is no regular file
        NotCollected,    // save: an editor field holds no number
        WriteFailed,     // save: the file could not be written; it is unchanged
    };

    struct Result
    {
        Status status = Status::Unreadable;
        ParameterImage image;  // the file's configuration when it was accepted
        int parameter = -1;    // the field or parameter at fault
        QString fieldText;     // NotANumber, FieldOutOfRange: the field as it stands
        int fields = -1;       // Incomplete: the complete fields the file holds
        int moduleTypeCode = -1; // OtherModel: the code the file holds (low byte of parameter 99)
        QString detail;        // the system's reason for Unreadable and WriteFailed

        bool ok() const { return status == Status::Loaded || status == Status::Saved; }
    };

    // The header written: "QDX7200K00" for the K model (0), "QDX7200U00" for the
    // U/E model (1).
    static QString header(int moduleModel);
    // The header check: the first eight characters are "QDX7200K" for the K model
    // (0), "QDX7200U" for the U/E model (1), or "QDX72000" for either.
    static bool headerAccepted(QStringView text, int moduleModel);

    // The configuration text of 154 values: the header and a five-digit field
    // for each (780 characters).
    static QString text(const std::array<quint16, ParameterImage::kParameters> &values, int moduleModel);

    // The value of one field: its leading number (blanks ignored; no number is 0),
    // rounded to the nearest integer, a half to the even neighbour.
    static double fieldValue(QStringView field);
    // Whether a field holds a number as a file may hold it: digits, blanks and at
    // most one decimal point, and at least one digit.
    static bool isNumberField(QStringView field);

    // The configuration of a file's text, checked but not shown anywhere: the
    // header; the file's one line, up to its first line end, holds 154 complete
    // five-character fields after the header, each a number by isNumberField
    // within 0..65535; parameter 99 of this model. Characters after the 780th
    // are ignored. On OtherModel the image is kept for the caller's report.
    static Result parse(QStringView text, int moduleModel);

    // Reads a whole file (at most kMaxFileSize bytes, one character per byte) and
    // parses it.
    static Result read(const QString &path, int moduleModel);

    // LoadConfigVal1 on a file: read and parse it and, when it is accepted, show it
    // in the editor. A refused file changes nothing.
    static Result load(const QString &path, ConfigHolder &editor);

    // Writes `text` (SaveConfigVal1) and a CR LF atomically: the file is replaced
    // only when everything has been written.
    static Result write(const QString &path, const QString &text);

    // Collects the configuration text from the editor and writes it.
    static Result save(const QString &path, const ConfigHolder &editor);

    // The message that tells the user why a file was refused or not saved.
    static Message message(const Result &result, const QString &path);

    // The file title: the file's name without its folder.
    static QString fileTitle(const QString &path);
};

} // namespace qdx
