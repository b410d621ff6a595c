/*
 * Checks that the temporary folder answers as the base folder, that accented text is stored as
 * single 1252 bytes, and that the folder is given up at the end.
 */
#include "BaseFolder.h"

#include "platform/BaseFolder.h"

#include <gtest/gtest.h>

TEST(TempBaseFolder, IsTheBaseFolderAndWritesIniFilesIn1252WithCrLf)
{
    QString pasta;
    {
        TempBaseFolder base;
        pasta = base.Path();
        EXPECT_EQ(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")),
                  base.Path(QStringLiteral("VorpaneECF.Ini")));
        base.WriteIni(QStringLiteral("VorpaneECF.Ini"), QStringLiteral("[IMPRESSORA]\nMARCA=DEMONSTRAÇÃO"));
        EXPECT_EQ(base.ReadBytes(QStringLiteral("VorpaneECF.Ini")),
                  QByteArray("[IMPRESSORA]\r\nMARCA=DEMONSTRA\xC7\xC3O\r\n"));
    }
    // Checked outside the block, after the destructor has run.
    EXPECT_NE(plataforma::PastaBase(), pasta);
}
