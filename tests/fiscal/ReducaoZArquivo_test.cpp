// The Z reduction of the functions menu writes its machine's register file for the
// movement date through the writer the factories install; a failure to write is shown and
// the Z still records its rows and ends the program.
#include "closing/CaixaBematechTeste.h"

#include "closing/caixa/ReducaoZ.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/classFuncoesVorpane.h"
#include "fabricas/Fabricas.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/OraculoEad.h"
#include "harness/PastaSemEscrita.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QPushButton>

#include <stdexcept>

namespace {

const QString kConfirmaZ = QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data da "
                                          "redução Z atual!\rConfirma a emissão da redução \"Z\"?");

class ReducaoZArquivo : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        operador().SetReducaoZ(true);
        TipoOperacaoDoCaixa();
        anterior_ = DefineGravacaoAnexoVI(nullptr);
        RegistraFabricas();
        QString maquina;
        driver().RetornaNumeroECF(maquina);
        MaquinaEFilial(maquina, QStringLiteral("SERIE1"));
        QDir().mkpath(Pasta());
    }
    void TearDown() override
    {
        DefineGravacaoAnexoVI(std::move(anterior_));
        CaixaBematechTeste::TearDown();
    }

    QString Pasta() const { return ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QString Nome() const
    {
        return QStringLiteral("BE0107SERIE1") + teste_bematech::kAgora.date().toString(QStringLiteral("ddMMyyyy"))
               + QStringLiteral(".txt");
    }

    void Reducao()
    {
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            FindControl<QPushButton>(menu, QStringLiteral("BtReducaoZ"))->click();
            if (menu->isVisible())
                menu->reject();
        });
        TFFunEcf menu;
        menu.DefineEscolhaArquivo([this] { return ctx.pasta.Path(QStringLiteral("relatorio.txt")); });
        menu.Executa();
        EXPECT_TRUE(driver.Finish());
    }

    GravaArquivosAnexoVI anterior_;
};

// The day's rows cannot be read after the printer closed the day.
class ModuloSemRegistroDoDia : public TDmFireBird {
public:
    std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int, const QDate&, const QDate&) override
    {
        throw std::runtime_error("conexão perdida");
    }
};

TEST_F(ReducaoZArquivo, DeixaOArquivoAssinadoDaMaquinaParaODia)
{
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(QStringLiteral("Arquivos Gerados na pasta \"%1/\": \r%2")
                    .arg(Funcoes()->PastaArquivosFiscais().chopped(1), Nome()),
                mtInformacao);

    Reducao();

    QFile f(Pasta() + QLatin1Char('/') + Nome());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Nome().toStdString();
    const QByteArray bytes = f.readAll();
    const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
    EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
    EXPECT_EQ(ConfereEad(bytes, ctx.pasta.Path(QStringLiteral("priv_key.pem"))), QString());
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);
}

TEST_F(ReducaoZArquivo, PastaSemEscritaMostraOErroEAZTermina)
{
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .ExpectMatching(
            QStringLiteral("^O arquivo .*%1 não foi gerado:\r.*(Permission denied|Permissão negada)").arg(Nome()),
            mtErro);
    // Only the register file meets the locked folder: the Z's own files and the printer's
    // state are written as always.
    GravaArquivosAnexoVI instalada = DefineGravacaoAnexoVI(nullptr);
    DefineGravacaoAnexoVI([&](TColecaoAnexoVI& registro) {
        PastaSemEscrita semEscrita(Pasta(), ctx.pasta.Path(QStringLiteral("priv_key.pem")));
        instalada(registro);
    });
    Reducao();
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);
}

TEST_F(ReducaoZArquivo, FalhaDoBancoAoLerODiaMostraOErroEAZTermina)
{
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(QStringLiteral("Redução Z - arquivo do movimento do ECF não gravado:\rconexão perdida"), mtErro);
    InstalaModulo(std::make_unique<ModuloSemRegistroDoDia>());
    Reducao();
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(banco.Le(QStringLiteral("reducoesz"), {QStringLiteral("maquina")}).size(), 1u);
    EXPECT_EQ(ctx.terminacoes, 1);
}

} // namespace
