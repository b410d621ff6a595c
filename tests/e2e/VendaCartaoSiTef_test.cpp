// A card sale by keys with the SiTef client: the till of CaixaTeclas with [TEF] TIPOTEF=2
// and the stand-in client library in its base folder, following a scenario that approves
// the card. F8 opens the card dialog, the network's code and F4 run the dialogue with the
// library, whose messages show in the real message window; the card leaves nothing to pay,
// so the closing goes on by itself: the coupon closes, the library's voucher is printed
// and the transaction is finalised as confirmed, with no pending file left behind.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "services/ClassTefDedicado.h"
#include "services/forms/DialogosSiTef.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// A step of the library's dialogue: its command, the field's type and the buffer.
QJsonObject Passo(int comando, int tipo, const QString& buffer)
{
    return {{"resultado", 10000}, {"comando", comando}, {"tipo", tipo}, {"buffer", buffer}};
}

class CaixaComSiTef {
public:
    CaixaComSiTef()
    {
        QFile::copy(QStringLiteral(VORPANE_CLISITEF), caixa.pasta.Path(QStringLiteral("libCliSiTef32I.so")));
        caixa.pasta.WriteIni(QStringLiteral("VorpaneTEF.Ini"),
                             QStringLiteral("[TEF_DEDICADO]\nIPSITEF=127.0.0.1\nNUMLOJA=00000001\n"
                                            "NUMTERMINAL=SE000001\nOPERADOR=CAIXA1\nMENSAGEMPINPAD=VORPANE"));
        plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
            .WriteString(QStringLiteral("TEF"), QStringLiteral("TIPOTEF"), QStringLiteral("2"));
        const QJsonArray venda{Passo(3, 0, QStringLiteral("PASSE O CARTAO")),
                               Passo(0, 131, QStringLiteral("4")),
                               Passo(0, 132, QStringLiteral("2")),
                               Passo(0, 134, QStringLiteral("000123456")),
                               Passo(0, 105, QStringLiteral("20240315100000")),
                               Passo(0, 121, QStringLiteral("COMPROVANTE SITEF\nVALOR 8,49\n"))};
        const QJsonObject cenario{{"configura", 0},
                                  {"inicia", 10000},
                                  {"registro", Registro()},
                                  {"modalidades", QJsonObject{{"0", QJsonObject{{"passos", venda}, {"final", 0}}}}}};
        caixa.pasta.WriteBytes(QStringLiteral("cenario.json"), QJsonDocument(cenario).toJson());
        qputenv("VORPANE_CLISITEF_CENARIO", QFile::encodeName(caixa.pasta.Path(QStringLiteral("cenario.json"))));
        RegistraDialogosSiTef();
    }
    ~CaixaComSiTef() { qunsetenv("VORPANE_CLISITEF_CENARIO"); }

    QString Registro() const { return caixa.pasta.Path(QStringLiteral("clisitef.jsonl")); }
    // The library's calls in order, each as its function's name and the named fields.
    QStringList Chamadas(const QStringList& campos = {}) const
    {
        QStringList t;
        QFile f(Registro());
        if (!f.open(QIODevice::ReadOnly))
            return t;
        for (const QByteArray& linha : f.readAll().split('\n')) {
            const QJsonObject c = QJsonDocument::fromJson(linha).object();
            if (c.isEmpty() || c.value(QStringLiteral("funcao")) == QStringLiteral("ContinuaFuncaoSiTefInterativo"))
                continue;
            QStringList v{c.value(QStringLiteral("funcao")).toString()};
            for (const QString& campo : campos)
                if (c.contains(campo))
                    v << c.value(campo).toVariant().toString();
            t << v.join(u'|');
        }
        return t;
    }

    CaixaTeclas caixa;
};

} // namespace

TEST(VendaCartaoSiTef, CupomFechadoComprovanteDaBibliotecaImpressoEFinalizado)
{
    CaixaComSiTef t;
    ASSERT_NO_FATAL_FAILURE(t.caixa.Abre());
    const simecf::Estado antes = t.caixa.Impressora();
    t.caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(t.caixa.EsperaItens(1)) << t.caixa.Diagnostico();

    ASSERT_TRUE(t.caixa.PagaNoCartao()) << t.caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    const QStringList papel = t.caixa.Impressora().Papel().mid(antes.Papel().size());
    const qsizetype comprovante = papel.indexOf(QStringLiteral("COMPROVANTE SITEF"));
    ASSERT_GE(comprovante, 0) << papel.join(u'\n').toStdString();
    EXPECT_EQ(papel.value(comprovante + 1), QStringLiteral("VALOR 8,49"));
    EXPECT_GT(comprovante, papel.indexOf(QStringLiteral("CUPOM FISCAL"))) << "the voucher follows the coupon";

    const QStringList chamadas = t.Chamadas({"modalidade", "valor", "cupom", "confirma"});
    EXPECT_TRUE(chamadas.contains(QStringLiteral("IniciaFuncaoSiTefInterativo|0|849|000001")))
        << chamadas.join(u' ').toStdString();
    EXPECT_EQ(chamadas.filter(QStringLiteral("FinalizaTransacao")),
              QStringList{QStringLiteral("FinalizaTransacaoSiTefInterativo|000001|1")});
    EXPECT_FALSE(QFile::exists(TTefDedicado::ArquivoPendente()));
    EXPECT_EQ(Colunas(t.caixa.Consulta(QStringLiteral("select * from EncCartao")),
                      {"CUPOM", "VALOR", "DOCUMENTO", "CANCELADO"}),
              QStringList{QStringLiteral("000001 8,49 000123456 N")});
}
