/*
 * Passes only when the interop corpus folder holds an entry named dbf.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "testsupport.h"

TEST(Smoke, InteropCorpusIsThere)
{
    EXPECT_TRUE(QDir(testsupport::interopDir()).exists(QStringLiteral("dbf")));
}
