#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qdx {

// pw.dat (ProgramFolder::kPasswordFileName): the passwords of access levels 1 to 3, one scrambled line each, every
// line ending in CR LF, then a line of random filler that is never read.
namespace PasswordFile {

// A password box takes at most this many characters.
constexpr int kMaxPasswordLength = 16;

// Every character code is raised by this fixed amount in the file. Passwords are
// printable ASCII (32..126), so a scrambled line is made of the bytes 161..255:
// printable, and never CR or LF.
constexpr int kScrambleOffset = 129;

// Number of filler bytes written after line 3.
constexpr int kFillerLength = 1001;

// The three stored lines, scrambled, exactly as in the file (index 0 = line 1).
using Lines = std::array<QByteArray, 3>;

// True when `password` can be stored: printable ASCII, at most 16 characters.
bool isStorable(const QString &password);

// The scrambled form of a password as stored in the file and compared at login;
// nothing when a character is not printable ASCII (such a password can never
// match a stored line).
std::optional<QByteArray> ScrambledForm(const QString &password);

// Splits the contents of a password file into its first three lines (CR LF, a
// lone CR or a lone LF end a line); a line the file does not have is empty.
Lines parse(const QByteArray &contents);

// True when `start`, the beginning of a file, already holds its three lines
// and the end of the third, so that nothing further need be read.
bool holdsThreeLines(const QByteArray &start);

// The most of a password file that is ever read: three lines are far shorter,
// and a longer line cannot hold a password anyway.
constexpr qint64 kMaxReadBytes = 64 * 1024;

// The file text: the three lines in order, each followed by CR LF, then the
// filler and a final CR LF.
QByteArray compose(const Lines &lines, const QByteArray &filler);

// kFillerLength bytes, each a random code from 0 to 128.
QByteArray randomFiller();

} // namespace PasswordFile

} // namespace qdx
