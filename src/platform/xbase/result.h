#pragma once
// Return codes of every positioning, walking and writing call of the engine.
//
// 0 means success (a record is current, a seek found its key). Positive codes report an
// ordinary end: a walk that ran off either end, a seek that missed. Negative codes are
// errors; the engine also keeps the last one until it is read (Engine::errorCode).
// The positive values follow the conventional xBase engine numbering that callers test for.

namespace xbase {

namespace rc {
enum : int
{
    Success = 0,
    After = 2,     // seek missed: positioned on the next key after the one sought
    Eof = 3,       // past the last record (walk or seek)
    Bof = 4,       // before the first record
    NoOpen = 70,   // a failed open while open errors are not reported (Engine::setReportOpenErrors)
    NoCreate = 60, // create refused while create errors are not reported

    // Errors (negative).
    ErrorClose = -10,
    ErrorCreate = -20, // the file could not be created, or exists while safety is on
    ErrorOpen = -60,   // file missing, unreadable, or not a table of a known kind
    ErrorRead = -70,   // the operating system refused a read
    ErrorRemove = -80,
    ErrorRename = -90,           // replacing an old file by the rewritten one failed
    ErrorWrite = -120,           // the operating system refused a write (disk full, read-only)
    ErrorData = -200,            // a table file is truncated or garbled
    ErrorFieldName = -210,       // no field of that name
    ErrorFieldType = -220,       // the call does not fit the field's type
    ErrorFieldWidth = -230,      // the value does not fit the field (e.g. a number too wide)
    ErrorAppend = -240,          // append() without appendStart()
    ErrorMemo = -250,            // memo file missing or garbled
    ErrorIndex = -310,           // index file garbled, or an index operation that cannot be done
    ErrorIndexMissing = -315,    // the header names a structural index (.cdx) that is not there
    ErrorTagName = -330,         // no tag of that name / no tag selected
    ErrorUnique = -340,          // a candidate tag already holds the key; nothing was written
    ErrorTagExpression = -350,   // a tag whose key or FOR expression this engine cannot evaluate
    ErrorExpression = -400,      // malformed expression (syntax)
    ErrorExpressionType = -460,  // operand types do not fit the operator or function
    ErrorFunction = -470,        // unknown function
    ErrorExpressionField = -420, // unknown field or alias in an expression
    ErrorRecordNumber = -500,    // no record with that number
    ErrorRelation = -710,        // relation misuse (bad slave, freed table)
    ErrorNoRecord = -720,        // the call needs a current record and there is none
    ErrorParameter = -930,       // invalid argument
    ErrorUnsupported = -960,     // a file feature this engine does not handle
};
} // namespace rc

// Short English name of a code, for messages and logs.
const char* resultName(int code);

} // namespace xbase
