// The Urano 2EFC cheque over libDll2efc3.so and the simulated printer's cheque record.
#include "UranoTeste.h"

#include "devices/urano/FuncoesUrano.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>

using teste_urano::Urano2EFCTeste;

namespace {

const QString kImprimeCheque = QStringLiteral("ImprimeCheque");
// The layout expected for bank 341, with CR LF after every line, the last one included.
const QByteArray kLayout341 = "Banco[341]\r\nValor=60,03\r\nExtenso=11,06,05,09\r\nFavorecido=05,10\r\nCidade=37,12\r\n"
                              "Data=50,60,78\r\nMensagem=19,19\r\neSpacamento=20\r\n";

class UranoCheque : public Urano2EFCTeste {
protected:
    QString Layout(const QString& banco) const
    {
        // The file name keeps the bank code as it was given, leading zero included: "0341" gives
        // LAYOUTCHEQUEBANCO0341.TXT, while the library is passed 341.
        return ctx.pasta.Path(QStringLiteral("LAYOUTCHEQUEBANCO") + banco + QStringLiteral(".TXT"));
    }
    bool Cheque(const QString& banco, double valor, const QString& mensagem = QStringLiteral("OBRIGADO"))
    {
        return driver2().ImprimeCheque(banco, valor, QDate(2024, 3, 15), mensagem, QStringLiteral("FULANO DE TAL"),
                                       QStringLiteral("CURITIBA"));
    }
};

} // namespace

TEST_F(UranoCheque, LoadsTheChequeLibraryWhole)
{
    // Lists the functions that could not be found in the library, so a failure prints their names.
    EXPECT_TRUE(driver().Urano().Ausentes().isEmpty()) << driver().Urano().Ausentes().join(u',').toStdString();
    EXPECT_EQ(driver().Urano().NomeBiblioteca(), QStringLiteral("Dll2efc3.dll"));
}

TEST_F(UranoCheque, RefusalKeepsTheLayoutByteForByte)
{
    Recusa(kImprimeCheque, 105);
    ctx.mensagens.Expect(QStringLiteral("Vinculado não encontrado ou campo do Cheque Inválido."), mtErro);
    EXPECT_FALSE(Cheque(QStringLiteral("0341"), 150.0));
    QFile layout(Layout(QStringLiteral("0341")));
    // Opened without text mode, so that the CR LF pairs are compared as they stand on disk.
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_EQ(layout.readAll(), kLayout341);
    EXPECT_TRUE(Estado().cheques.isEmpty());
    EXPECT_TRUE(ctx.pausas.isEmpty()) << "no wait after a refusal";
}

TEST_F(UranoCheque, ChequePrintedThenItsLayoutDeleted)
{
    ASSERT_TRUE(Cheque(QStringLiteral("0341"), 150.0));
    // The currency's names must be set just before the cheque is printed, so the order of the last
    // two calls is checked.
    EXPECT_EQ(Sequencia().mid(Sequencia().size() - 2), (QStringList{QStringLiteral("NomeMoeda"), kImprimeCheque}));
    EXPECT_EQ(Chamadas(QStringLiteral("NomeMoeda")), QStringList{QStringLiteral("REAL|REAIS")});
    // The layout's path, the bank without its leading zero, 150.00 as 15000 cents, the payee, the
    // city, the message and the date as two-digit day, month and year.
    EXPECT_EQ(Chamadas(kImprimeCheque),
              QStringList{Layout(QStringLiteral("0341"))
                          + QStringLiteral("|341|15000|FULANO DE TAL|CURITIBA|OBRIGADO|150324")});
    ASSERT_EQ(Estado().cheques.size(), 1);
    const simecf::Cheque cheque = Estado().cheques.first();
    EXPECT_EQ(cheque.banco, QStringLiteral("341"));
    EXPECT_EQ(cheque.valor, 15000);
    EXPECT_EQ(cheque.data, QDate(2024, 3, 15));
    EXPECT_EQ(ctx.pausas, QList<int>{12000});
    // The layout is needed only while the cheque prints; a refusal keeps it, as the test above
    // shows.
    EXPECT_FALSE(QFile::exists(Layout(QStringLiteral("0341"))));
}

TEST_F(UranoCheque, AmountInCentsWhateverTheLocaleAndAnEmptyMessageAsOneBlank)
{
    // The default locale belongs to the whole process, so it is saved here and put back after the
    // loop.
    const QLocale anterior;
    // pt_BR writes decimals with a comma and C with a point; the amount must come out as 15000
    // under both.
    for (const char* nome : {"pt_BR", "C"}) {
        QLocale::setDefault(QLocale(QLatin1String(nome)));
        ASSERT_TRUE(Cheque(QStringLiteral("0001"), 150.0, QString())) << nome;
        const QJsonArray a = Argumentos(kImprimeCheque);
        EXPECT_EQ(a.at(2).toString(), QStringLiteral("15000")) << nome;
        EXPECT_EQ(a.at(5).toString(), QStringLiteral(" ")) << nome;
    }
    QLocale::setDefault(anterior);
    EXPECT_EQ(Estado().cheques.size(), 2);
}

TEST_F(UranoCheque, BankCodeThatIsNotDigitsNeverReachesAPath)
{
    // The code becomes part of the layout's file name, so it is checked before the library is
    // called: the number of calls must not change.
    const qsizetype antes = NumeroChamadas();
    ctx.mensagens.Expect(QStringLiteral("Código do banco inválido para o cheque: \"../34\""), mtErro);
    EXPECT_FALSE(Cheque(QStringLiteral("../34"), 10.0));
    EXPECT_EQ(NumeroChamadas(), antes);
}
