// ErrorMessage: the message table. Each entry is a closed range of codes
// (most of them a single code) and its text; the first entry that holds the
// code gives the text.
#include "common/errors/ErrorMessages.h"

#include <array>
#include <string_view>

namespace vorlix {
namespace {

// A lookup compares a code with both bounds of each entry in turn, so one text can serve a whole
// run of codes. The entry owns no characters: its text is a view, which ErrorMessage copies into a
// string. The table fills the fields by position, so their order here must match the braces there.
struct MessageEntry {
  // Lowest code of the entry, itself included. It must not exceed last: with 1299 first and 1203
  // last, no code could pass both comparisons and the text would never be given.
  std::uint16_t first;
  // Highest code of the entry, itself included; a single code repeats its number here, as code 5
  // does with 5 and 5.
  std::uint16_t last;
  // Views a string literal, which lives as long as the program; a view of a string built at run
  // time would dangle. The halt report treats the text as code page 437 and counts its rows from
  // the error text alone, so a line feed in here would add a row the box has no room for.
  std::string_view text;
};

// Element type and count are deduced from the entries, so each one spells out MessageEntry and a
// new row needs no size changed. No two ranges overlap, so the order does not affect the result;
// with an overlap the earlier row would win. A text does not identify its code: 14, 20 and 151 all
// give "Unknown unit". A code that ErrorCodes.h also names, such as 212, must keep the same number
// in both places.
constexpr std::array Messages = {
    // Operating-system codes.
    MessageEntry{1, 1, "Invalid DOS function code"},
    MessageEntry{2, 2, "File not found"},
    MessageEntry{3, 3, "Path not found"},
    MessageEntry{4, 4, "Too many open files"},
    MessageEntry{5, 5, "File access denied"},
    MessageEntry{6, 6, "Invalid file handle"},
    MessageEntry{8, 8, "Not enough memory"},
    MessageEntry{9, 9, "Memory block address invalid"},
    MessageEntry{10, 10, "Environment invalid"},
    MessageEntry{11, 11, "Format invalid"},
    MessageEntry{12, 12, "Invalid file access code"},
    MessageEntry{13, 13, "Data invalid"},
    MessageEntry{14, 14, "Unknown unit"},
    MessageEntry{15, 15, "Invalid drive number"},
    MessageEntry{16, 16, "Cannot remove current directory"},
    MessageEntry{17, 17, "Cannot rename across drives"},
    // The end of a directory search.
    MessageEntry{18, 18, "No more matching files"},
    MessageEntry{19, 19, "Disk write-protected"},
    MessageEntry{20, 20, "Unknown unit"},
    MessageEntry{21, 21, "Drive not ready"},
    MessageEntry{22, 22, "Unknown command"},
    MessageEntry{23, 23, "CRC error in data"},
    MessageEntry{24, 24, "Bad drive request structure length"},
    MessageEntry{25, 25, "Disk seek error"},
    MessageEntry{26, 26, "Unknown media type"},
    MessageEntry{27, 27, "Disk sector not found"},
    MessageEntry{28, 28, "Printer out of paper"},
    MessageEntry{29, 29, "Device write fault"},
    MessageEntry{30, 30, "Device read fault"},
    MessageEntry{31, 31, "General failure"},
    MessageEntry{32, 32, "File sharing violation"},
    MessageEntry{33, 33, "File lock violation"},
    MessageEntry{34, 34, "Disk change invalid"},
    MessageEntry{35, 35, "File Control Block unavailable"},
    MessageEntry{36, 36, "File sharing buffer overflow"},
    MessageEntry{50, 50, "Unsupported network request"},
    MessageEntry{51, 51, "Remote machine not listening"},
    MessageEntry{52, 52, "Duplicate name on network"},
    MessageEntry{53, 53, "Network name not found"},
    MessageEntry{54, 54, "Network busy"},
    MessageEntry{55, 55, "Device no longer exists on network"},
    MessageEntry{56, 56, "Net-Bios command limit exceeded"},
    MessageEntry{57, 57, "Error in network adapter hardware"},
    MessageEntry{58, 58, "Incorrect response from network"},
    MessageEntry{59, 59, "Unexpected network error"},
    MessageEntry{60, 60, "Remote adapter incompatible"},
    // Run-time input/output codes.
    MessageEntry{100, 100, "Disk read error"},
    MessageEntry{101, 101, "Disk write error (probable cause: not enough space on disk)."},
    MessageEntry{102, 102, "File not assigned"},
    MessageEntry{103, 103, "File not open"},
    MessageEntry{104, 104, "File not open for input"},
    MessageEntry{105, 105, "File not open for output"},
    MessageEntry{106, 106, "Invalid numeric format"},
    // Critical device codes: the texts of 19 to 30, then 162.
    MessageEntry{150, 150, "Disk write-protected"},
    MessageEntry{151, 151, "Unknown unit"},
    MessageEntry{152, 152, "Drive not ready"},
    MessageEntry{153, 153, "Unknown command"},
    MessageEntry{154, 154, "CRC error in data"},
    MessageEntry{155, 155, "Bad drive request structure length"},
    MessageEntry{156, 156, "Disk seek error"},
    MessageEntry{157, 157, "Unknown media type"},
    MessageEntry{158, 158, "Disk sector not found"},
    MessageEntry{159, 159, "Printer out of paper"},
    MessageEntry{160, 160, "Device write fault"},
    MessageEntry{161, 161, "Device read fault"},
    MessageEntry{162, 162, "File already open or hardware failure"},
    // Run-time fatal codes.
    MessageEntry{200, 200, "Division by zero error"},
    MessageEntry{201, 201, "Range check error"},
    MessageEntry{202, 202, "Stack overflow error"},
    MessageEntry{203, 203, "Heap overflow error"},
    MessageEntry{204, 204, "Invalid pointer operation"},
    MessageEntry{205, 205, "Floating point overflow"},
    MessageEntry{206, 206, "Floating point underflow"},
    MessageEntry{207, 207, "Invalid floating point operation"},
    MessageEntry{208, 208, "Overlay-manager not installed"},
    MessageEntry{209, 209, "Overlay file read error"},
    // Toolkit codes: database, index, time.
    MessageEntry{210, 210, "Not a dBASE data file"},
    MessageEntry{211, 211, "Invalid database field type encountered"},
    MessageEntry{212, 212, "Request beyond range"},
    MessageEntry{213, 213, "End of file found unexpectedly"},
    MessageEntry{214, 214, "File already in use"},
    MessageEntry{215, 215, "No database in use"},
    MessageEntry{216, 216, "Invalid size"},
    MessageEntry{217, 217, "Insufficient memory"},
    MessageEntry{218, 218, "Invalid pointer specified"},
    MessageEntry{219, 219, "Cannot duplicate file handle"},
    MessageEntry{220, 220, "Invalid parameter"},
    MessageEntry{221, 221, "Index file not open"},
    MessageEntry{222, 222, "Corrupted index file"},
    MessageEntry{223, 223, "Index version mismatch"},
    MessageEntry{224, 224, "Cyclical relationship detected"},
    MessageEntry{225, 225, "Exclusive Use() required"},
    MessageEntry{226, 226, "BROWSE not active"},
    MessageEntry{227, 227, "Insufficient disk space "},
    MessageEntry{239, 239, "Missing colon in time"},
    MessageEntry{240, 240, "Non-numeric character in time"},
    MessageEntry{241, 241, "Invalid time specified"},
    MessageEntry{242, 242, "Negative time specified"},
    MessageEntry{243, 243, "TimeDiff result negative"},
    MessageEntry{254, 254, "Nivra internal error"},
    // Memo, list, virtual-file, locking and network codes.
    MessageEntry{1003, 1003, "Invalid memo address"},
    MessageEntry{1004, 1004, "Disk full"},
    MessageEntry{1005, 1005, "Memo file write error"},
    MessageEntry{1007, 1007, "Memo file is already open"},
    MessageEntry{1012, 1012, "Insufficient disk space to pack memo file"},
    MessageEntry{1017, 1017, "Cannot lock memo file"},
    MessageEntry{1018, 1018, "Cannot unlock memo file"},
    MessageEntry{1019, 1019, "Invalid memo operation: database not open or no memo field in database"},
    MessageEntry{1100, 1100, "Not a valid operation on Linked List"},
    MessageEntry{1101, 1101, "Virtual File Manager Unit not Linked in"},
    MessageEntry{1102, 1102, "Virtual File Memory Management Error"},
    MessageEntry{1103, 1103, "Invalid Operation "},
    MessageEntry{1200, 1200, "Record not locked"},
    MessageEntry{1201, 1201, "File not locked"},
    MessageEntry{1202, 1202, "Semaphore file error"},
    MessageEntry{1203, 1299, "Network Error"},
    MessageEntry{1300, 1300, "File format not supported"},
};

// Kept outside the table, so it needs no code of its own. It answers for the gaps, such as 7, 37
// to 49 and 228 to 238, and for 0 and everything above 1300.
constexpr std::string_view Undefined = "Undefined error";

}  // namespace

// Gives a text for every 16-bit code and has no failure result, so the halt report can put the
// answer between its brackets without a test. Code 0, which the reporter uses for no error, is not
// special here and gets the fallback.
std::string ErrorMessage(std::uint16_t code) {
  for (const MessageEntry& entry : Messages) {
    // Codes 1203, 1250 and 1299 all stop at the one "Network Error" entry, while 1300 exceeds its
    // upper bound and goes on to the next row.
    if (code >= entry.first && code <= entry.last) return std::string(entry.text);
  }
  return std::string(Undefined);
}

}  // namespace vorlix
