/*
 * Checks stripJSONComments row by row: comments go, and so does a trailing comma before a closing
 * bracket, while other text and everything inside strings stay as they are.
 */
#include "jsoncomments.h"
#include "testhome.h"

class TestJsonComments : public QObject
{
    Q_OBJECT

private slots:
    void stripping_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line comment keeps its line feed") << "{\"a\": 1 // note\n}" << "{\"a\": 1 \n}";
        QTest::newRow("carriage return goes with the comment") << "1 // note\r\n2" << "1 \n2";
        QTest::newRow("line comment at the end") << "1 // note" << "1 ";
        QTest::newRow("block comment") << "1 /* a\n b */ 2" << "1  2";
        QTest::newRow("slash after the opening does not close") << "/*/ still */x" << "x";
        QTest::newRow("empty block comment") << "/**/x" << "x";
        QTest::newRow("unterminated block comment drops the rest") << "{} /* open" << "{} ";
        QTest::newRow("comment markers inside strings")
            << "{\"u\": \"http://x/*y*/, ]\", \"v\": \"a // b\"}" << "{\"u\": \"http://x/*y*/, ]\", \"v\": \"a // b\"}";
        // Once C++ unescapes it, the first value is x\" // y, whose escaped quote keeps the string
        // open, and the second is \\, whose last quote does close it. So only "// z" is a comment.
        QTest::newRow("escaped quote keeps the string open")
            << "{\"a\": \"x\\\" // y\", \"b\": \"\\\\\"} // z" << "{\"a\": \"x\\\" // y\", \"b\": \"\\\\\"} ";
        QTest::newRow("lone slash") << "[1 / 2]" << "[1 / 2]";
        QTest::newRow("trailing comma in a list") << "[1, 2, ]" << "[1, 2 ]";
        QTest::newRow("trailing comma across lines") << "{\"a\": 1,\n\t}" << "{\"a\": 1\n\t}";
        // Malformed input isn't repaired: one comma goes and the other stays.
        QTest::newRow("only the last of two commas") << "[1,,]" << "[1,]";
        QTest::newRow("comma before a comment and the bracket") << "[1, // last\n]" << "[1 \n]";
        QTest::newRow("comma before a value stays") << "[1, 2]" << "[1, 2]";
        QTest::newRow("non-ASCII text") << "{\"é\": \"😀,]\"} // ü" << "{\"é\": \"😀,]\"} ";
    }

    void stripping()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::stripJSONComments(input), expected);
    }
};

QUOTARING_TEST_MAIN(TestJsonComments)
#include "tst_jsoncomments.moc"
