// The Z reduction asked from the functions menu over the Bematech stand-in and a real
// database: the day's report with its tax block, recorded among the printer's documents, the
// Z with its fiscal-memory record, the first reading of the month, the Z rows, the day's
// register, the day closed and the end of the program; a Z the printer refuses; a Z pending
// from the day before, whose report follows it; and a withdrawal from the menu's button.
#include "ConfirmaReducaoZ.h"
#include "closing/CaixaBematechTeste.h"

#include "closing/caixa/ReducaoZ.h"
#include "closing/caixa/forms/SangSupr.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classAliquota.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/tela/MsgPadrao.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefRoteiro.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

using Linhas = TestDatabase::Lidas;

const QString kSalvaRelatorio = QStringLiteral("Deseja salvar o Relatório em um Arquivo Texto?");
const QString kPrimeiraDoMes =
    QStringLiteral("- Esta é a primeira Redução Z do mês.         \r- O sistema irá emitir uma "
                   "leitura de memória \r  fiscal referente ao mês anterior.           ");

// What the Anexo VI hook received for one register: the machine and the period of its R01. The
// defaulted comparison lets a whole list be checked at once.
struct ChamadaRegistro {
    int maquina;
    QDate inicio, fim;
    bool operator==(const ChamadaRegistro&) const = default;
};

class ReducaoZBematech : public teste_caixa::CaixaBematechTeste {
protected:
    // Prepares a day that can be closed: an operator allowed to reduce, the day open, one tax
    // rate, one coupon sold and the printer's row in PDVFISC. The base set-up runs first, since
    // the rest changes what it leaves in place.
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        operador().SetReducaoZ(true);
        TipoOperacaoDoCaixa();
        ctx.params().ParamEcf.ExigeAberturaDia = true;
        // The flag the drivers that print the day's tax block set.
        driver().RelatorioAliquotas = QStringLiteral("S");
        // The code 1800 is the one the coupon's item carries in CodAliqICMS, and the report prints
        // it as T1800 with the rate 18,00.
        auto aliquota = std::make_unique<TAliquota>();
        aliquota->SetCodigo(QStringLiteral("1800"));
        aliquota->SetValor(18.0);
        ctx.params().Aliquotas.Adiciona(std::move(aliquota));
        // The day starts as open, so the N expected after a Z and the S expected after a refusal
        // both say something about the run.
        ini().WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("S"));
        // The hook replaces the writing of the register files with a list of what would be
        // written. The one it replaces is kept for TearDown, because this lambda captures the
        // fixture and must not outlive it.
        anterior_ = DefineGravacaoAnexoVI([this](TColecaoAnexoVI& r) {
            for (int i = 0; i < r.Count(); ++i)
                registros << ChamadaRegistro{r.GetItem(i)->NumeroMaquina, r.GetItem(i)->R01->DataInicial,
                                             r.GetItem(i)->R01->DataFinal};
        });
        // The number is asked of the driver, so that the coupon and the PDVFISC row belong to the
        // machine the printer reports. A number such as 0001 is stored there as 001 in maquina and
        // as 1 in NumeroMaquina.
        QString maquina;
        driver().RetornaNumeroECF(maquina);
        CupomDoDia(maquina);
        banco.Insere(QStringLiteral("PDVFISC"),
                     {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                       {QStringLiteral("maquina"), maquina.right(3)},
                       {QStringLiteral("NumeroMaquina"), QString::number(maquina.toInt())},
                       {QStringLiteral("numSerie"), Funcoes()->CodificaIni(QStringLiteral("SERIE1"), 6)},
                       {QStringLiteral("Marca"), QStringLiteral("BEMATECH")},
                       {QStringLiteral("NumeroOrdemECF"), QStringLiteral("001")}}});
    }
    // The earlier hook goes back before the base class takes its own set-up down, so no register
    // is sent to a fixture that is ending.
    void TearDown() override
    {
        DefineGravacaoAnexoVI(std::move(anterior_));
        CaixaBematechTeste::TearDown();
    }

    // Adds a February reduction to the base printer state. It makes the Z of 15/03/2024 the first
    // of its month, and gives the fiscal memory reading a record to print.
    void PreparaImpressora(simecf::Estado& e) override
    {
        CaixaBematechTeste::PreparaImpressora(e);
        ZDeFevereiro(e);
    }

    // One coupon of the day with an item of 100,00 at 18%.
    void CupomDoDia(const QString& maquina)
    {
        // The coupon header and its item carry the same company, Pdv, coupon and machine; a change
        // to one of these values must be made in both rows.
        const QString pdv = QStringLiteral("0001"), cupom = QStringLiteral("000001");
        banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("Pdv"), pdv},
                                                  {QStringLiteral("Cupom"), cupom},
                                                  {QStringLiteral("Dt_Movimento"), diaDoCupom},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("VlrDesconto"), 0.0},
                                                  {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        // Two units at 50,00 make the TotalItem of 100,00, and 18% of it is the 18,00 of tax
        // expected in the report.
        banco.Insere(QStringLiteral("VendPdv"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("Pdv"), pdv},
                                                  {QStringLiteral("Cupom"), cupom},
                                                  {QStringLiteral("Item"), QStringLiteral("001")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("P1")},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("Quantidade"), 2.0},
                                                  {QStringLiteral("VlrUnit"), 50.0},
                                                  {QStringLiteral("VlrDesc"), 0.0},
                                                  {QStringLiteral("TotalItem"), 100.0},
                                                  {QStringLiteral("AliqIcms"), 18.0},
                                                  {QStringLiteral("CodAliqICMS"), QStringLiteral("1800")},
                                                  {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
    }

    // The file is opened anew at each call, so a check made after the click does not depend on an
    // object created before it.
    plataforma::WinIniFile ini() const
    {
        return plataforma::WinIniFile(ctx.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    }
    QString DiaAberto() const { return ini().ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")); }

    // `aninhados` adds the steps of the dialogs the button opens.
    void Clica(const QString& botao, const std::function<void(ModalDriver&)>& aninhados = {})
    {
        ModalDriver driver;
        // The menu's step is registered before those of `aninhados`, in the order the dialogs
        // open: the button is clicked from inside the menu's step, and what it opens runs nested
        // in that click.
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            FindControl<QPushButton>(menu, botao)->click();
            // A click that leaves the menu open, as after a refused Z, needs this reject for
            // Executa to return.
            if (menu->isVisible())
                menu->reject();
        });
        if (aninhados)
            aninhados(driver);
        TFFunEcf menu;
        // Stands in for the choice of the file: it answers a fixed path in the test's folder and
        // notes the status code of that moment, which tells what the till was doing when it asked.
        menu.DefineEscolhaArquivo([this] {
            statusNaEscolha = StatusAtual();
            return ctx.pasta.Path(QStringLiteral("relatorio.txt"));
        });
        menu.Executa();
        EXPECT_TRUE(driver.Finish());
    }

    // One row for each reduction recorded; an empty result means that no Z reached the database.
    Linhas ReducoesGravadas()
    {
        return banco.Le(QStringLiteral("reducoesz"),
                        {QStringLiteral("maquina"), QStringLiteral("crz"), QStringLiteral("datamovimento")});
    }

    QList<ChamadaRegistro> registros;
    GravaArquivosAnexoVI anterior_;
    // The date SetUp gives the coupon. A derived fixture has to change it in its constructor,
    // because SetUp has already inserted the row by the time a test body runs.
    QDate diaDoCupom = teste_bematech::kAgora.date();
    int statusNaEscolha = -1; // the status line's code when the report's file was asked for
};

// The whole path of an accepted Z on its own day: the report is printed and offered as a file, the
// Z is made, and only then come the reading of February, the records and the end of the program.
TEST_F(ReducaoZBematech, RelatorioZLeituraDoMesRegistrosEFim)
{
    // The printer's state before the click is the base of the counter checks, which look at
    // differences instead of fixed numbers.
    const simecf::Estado antes = Estado();
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kSalvaRelatorio, mtConfirmacao, mbSimNao, mrSim)
        .Expect(kPrimeiraDoMes, mtInformacao);

    Clica(QStringLiteral("BtReducaoZ"));

    const simecf::Estado depois = Estado();
    // The expected block for the day's single coupon: 100,00 sold at 18,00% gives 18,00 of tax.
    // The paper has to contain each line; the text file must hold these lines and nothing else, in
    // code page 1252 with CR LF after each one, the last included.
    const QStringList relatorio{Funcoes()->CentralizaTexto(QStringLiteral("TRIBUTACAO"), 40), QString(39, u'='),
                                QStringLiteral("ALIQUOTA (%)         VALOR      IMPOSTO"), QString(39, u'-'),
                                QStringLiteral("T1800 18,00           100,00        18,00")};
    EXPECT_EQ(depois.grg, antes.grg + 1);
    for (const QString& linha : relatorio)
        EXPECT_TRUE(Documento(QStringLiteral("RG")).join(u'\n').contains(linha)) << linha.toStdString();
    EXPECT_EQ(ctx.pasta.ReadBytes(QStringLiteral("relatorio.txt")),
              plataforma::ParaCp1252(relatorio.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // The report is among the printer's documents of the day, with the paper's COO and GRG.
    const auto rg = std::find_if(depois.documentos.cbegin(), depois.documentos.cend(),
                                 [&](const simecf::Documento& d) { return d.coo > antes.coo && d.tipo == u"RG"; });
    // The check has to stop the test here, because the iterator is dereferenced just below.
    ASSERT_NE(rg, depois.documentos.cend());
    // The row must agree with the paper: COO, GRG and hour are those of the printed document, and
    // the GNF is one above the count before the click.
    EXPECT_EQ(Documentos(),
              (Linhas{{std::to_string(rg->coo), std::to_string(antes.gnf + 1), std::to_string(depois.grg), "0", "RG",
                       "15/03/2024", rg->emissao.time().toString(QStringLiteral("HH:mm:ss")).toStdString()}}));
    // The paper shows the GRG in six digits filled with zeros, so a count of 7 would read
    // GRG:000007.
    EXPECT_TRUE(rg->linhas.contains(QStringLiteral("GRG:%1").arg(depois.grg, 6, 10, QLatin1Char('0'))));

    EXPECT_EQ(depois.crz, antes.crz + 1);
    // February's record and the one this Z added. An ASSERT, since the last record is read next.
    ASSERT_EQ(depois.memoriaFiscal.size(), 2);
    EXPECT_EQ(depois.memoriaFiscal.last().movimento, teste_bematech::kAgora.date());
    const QString papel = Papel();
    // The last occurrence is taken so that the text from there on is the reading alone. If the
    // reading is missing the position is -1, which can't be greater than the other one, and the
    // test stops.
    const qsizetype leitura = papel.lastIndexOf(QStringLiteral("LEITURA DA MEMORIA FISCAL"));
    ASSERT_GT(leitura, papel.lastIndexOf(QStringLiteral("REDUCAO Z"))) << "February is read after the Z";
    EXPECT_TRUE(papel.mid(leitura).contains(QStringLiteral("Movimento: 29/02/2024")));
    // The new Z is already in the fiscal memory when the reading is made, so its absence shows
    // that the reading is limited to the previous month.
    EXPECT_FALSE(papel.mid(leitura).contains(QStringLiteral("Movimento: 15/03/2024")));

    // The second reduction, after February's, with the counter kept in four digits and the day of
    // the movement.
    EXPECT_EQ(ReducoesGravadas(), (Linhas{{"0001", "0002", "15/03/2024"}}));
    // One register for machine 1, whose period begins and ends on the day closed.
    EXPECT_EQ(registros, (QList<ChamadaRegistro>{{1, teste_bematech::kAgora.date(), teste_bematech::kAgora.date()}}));
    EXPECT_EQ(DiaAberto(), QStringLiteral("N"));
    EXPECT_EQ(ctx.terminacoes, 1);
    EXPECT_FALSE(TerminoPorFalha()) << "an orderly end: exit code 0";
    // Work still owed after a Z would show as further keys in this section, so DIA_ABERTO alone
    // means nothing is left to resume.
    EXPECT_EQ(ini().ReadSection(QStringLiteral("REDUCAO_Z")), QStringList{QStringLiteral("DIA_ABERTO")})
        << "the Z's after-work all done";
}

// The report comes before the Z on a normal day, so its question about the file is still asked
// here. What must not appear is whatever follows an accepted Z: the notice of the month's first
// reduction, the reading, the rows, the registers and the end.
TEST_F(ReducaoZBematech, ZRecusadaNaoLeNemRegistraEODiaContinuaAbertoComOCaixa)
{
    const simecf::Estado antes = Estado();
    // Only the reduction is refused; the report before it prints as usual.
    Falha(QStringLiteral("Bematech_FI_ReducaoZ"), QStringLiteral("recusa"));
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kSalvaRelatorio, mtConfirmacao, mbSimNao, mrNao);
    // The refusal is expected after both questions, the place where the printer is asked for the
    // Z.
    EsperaRecusa();

    Clica(QStringLiteral("BtReducaoZ"));

    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.crz, antes.crz);
    EXPECT_EQ(depois.memoriaFiscal.size(), antes.memoriaFiscal.size());
    EXPECT_FALSE(Papel().contains(QStringLiteral("LEITURA DA MEMORIA FISCAL")));
    EXPECT_TRUE(ReducoesGravadas().empty());
    EXPECT_TRUE(registros.isEmpty());
    EXPECT_EQ(DiaAberto(), QStringLiteral("S"));
    EXPECT_EQ(ctx.terminacoes, 0) << "nothing changed: the till goes on with the printer's words shown";
    EXPECT_EQ(ctx.status.last(), 0);
    EXPECT_EQ(ini().ReadSection(QStringLiteral("REDUCAO_Z")), QStringList{QStringLiteral("DIA_ABERTO")})
        << "no Z left noted for the next start";
}

// A Z pending from the day before, the printer's movement still on it: the printer refuses
// every document but the Z, so the report of the day that Z closes follows it, on the new
// day's movement; one the printer does not print then is told once and may be kept as a
// file. A Z refused leaves the day, and its report, for the next Z.
class ReducaoZPendenteBematech : public ReducaoZBematech {
protected:
    // Set in the constructor, which runs before SetUp, so the coupon is inserted with the day
    // before as its movement.
    ReducaoZPendenteBematech() { diaDoCupom = kOntem; }
    void PreparaImpressora(simecf::Estado& e) override
    {
        ReducaoZBematech::PreparaImpressora(e);
        // Set after the inherited preparation, so that nothing there puts the movement back on the
        // current day.
        e.movimento = kOntem;
    }

    static inline const QDate kOntem = teste_bematech::kAgora.date().addDays(-1);
    // The same lines as on a normal day, as the coupon is the same; what changes in these tests is
    // when the report is printed and which day it belongs to.
    const QStringList relatorio{Funcoes()->CentralizaTexto(QStringLiteral("TRIBUTACAO"), 40), QString(39, u'='),
                                QStringLiteral("ALIQUOTA (%)         VALOR      IMPOSTO"), QString(39, u'-'),
                                QStringLiteral("T1800 18,00           100,00        18,00")};
    QByteArray Arquivo() const
    {
        return plataforma::ParaCp1252(relatorio.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // The kinds of the documents printed since `antes`, in order.
    QStringList Emitidos(const simecf::Estado& antes) const
    {
        // The COO grows with the documents, so a number above the one in `antes` marks a document
        // printed after that state was taken.
        QStringList tipos;
        for (const simecf::Documento& d : Estado().documentos)
            if (d.coo > antes.coo)
                tipos << d.tipo;
        return tipos;
    }
};

// Compared with a normal day, the report moves to the end: Z, fiscal memory reading, then the
// managerial report.
TEST_F(ReducaoZPendenteBematech, RelatorioDoDiaImpressoDepoisDaZ)
{
    const simecf::Estado antes = Estado();
    // The order of the messages follows the documents: the notice of the month's first reduction
    // now comes before the question about the report's file.
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim)
        .Expect(kPrimeiraDoMes, mtInformacao)
        .Expect(kSalvaRelatorio, mtConfirmacao, mbSimNao, mrSim);

    Clica(QStringLiteral("BtReducaoZ"));

    EXPECT_EQ(Emitidos(antes), (QStringList{QStringLiteral("RZ"), QStringLiteral("LMF"), QStringLiteral("RG")}));
    const simecf::Estado depois = Estado();
    ASSERT_EQ(depois.memoriaFiscal.size(), 2);
    // The Z closes the movement the printer was holding, 14/03/2024, not the date of its clock.
    EXPECT_EQ(depois.memoriaFiscal.last().movimento, kOntem);
    EXPECT_EQ(ReducoesGravadas(), (Linhas{{"0001", "0002", "14/03/2024"}}));
    EXPECT_EQ(registros, (QList<ChamadaRegistro>{{1, kOntem, kOntem}})) << "the register file of the day closed";
    const QString papel = Documento(QStringLiteral("RG")).join(u'\n');
    for (const QString& linha : relatorio)
        EXPECT_TRUE(papel.contains(linha)) << linha.toStdString();
    EXPECT_EQ(depois.documentos.last().movimento, teste_bematech::kAgora.date()) << "the new day's first document";
    // The report tells of the 14th but is recorded on the 15th, the movement in which the printer
    // issued it.
    EXPECT_EQ(banco.Le(QStringLiteral("demaisdocumentosecf"),
                       {QStringLiteral("COO"), QStringLiteral("Denominacao"), QStringLiteral("datamovimento")}),
              (Linhas{{std::to_string(depois.documentos.last().coo), "RG", "15/03/2024"}}));
    EXPECT_EQ(ctx.pasta.ReadBytes(QStringLiteral("relatorio.txt")), Arquivo());
    // The code noted when the file was asked for is turned into its text, which shows that the
    // till was on the report by then and no longer on the work of the Z.
    TMsgPadrao status;
    PreencheMsgPadrao(statusNaEscolha, 0, status);
    EXPECT_EQ(status.Texto.toStdString(), "Imprimindo gerencial!") << "not the Z's files, done before it";
    EXPECT_EQ(ctx.terminacoes, 1);
}

// The Z is already made when the report fails, so the reduction stays recorded and the program
// still ends; the file is what remains of the report.
TEST_F(ReducaoZPendenteBematech, RelatorioRecusadoDepoisDaZFicaNoArquivo)
{
    const simecf::Estado antes = Estado();
    Falha(QStringLiteral("Bematech_FI_RelatorioGerencial"), QStringLiteral("recusa"));
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim).Expect(kPrimeiraDoMes, mtInformacao);
    // The refusal stands between the notice and the question, as the printer's message is shown
    // before the operator is offered the file.
    EsperaRecusa();
    ctx.mensagens.Expect(QStringLiteral("O relatório gerencial do dia 14/03/2024 não foi impresso.\rDeseja salvar o "
                                        "Relatório em um Arquivo Texto?"),
                         mtConfirmacao, mbSimNao, mrSim);

    Clica(QStringLiteral("BtReducaoZ"));

    EXPECT_EQ(Emitidos(antes), (QStringList{QStringLiteral("RZ"), QStringLiteral("LMF")}));
    EXPECT_EQ(ReducoesGravadas(), (Linhas{{"0001", "0002", "14/03/2024"}}));
    EXPECT_EQ(ctx.pasta.ReadBytes(QStringLiteral("relatorio.txt")), Arquivo());
    // Nothing was printed for the report, so no document may be recorded for it.
    EXPECT_TRUE(Documentos().empty());
    EXPECT_EQ(ctx.terminacoes, 1);
}

// With a Z pending the report waits for it, so a refusal leaves a single question, no document, no
// row and no file, and the program goes on.
TEST_F(ReducaoZPendenteBematech, ZRecusadaDeixaORelatorioParaAProxima)
{
    const simecf::Estado antes = Estado();
    Falha(QStringLiteral("Bematech_FI_ReducaoZ"), QStringLiteral("recusa"));
    ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim);
    EsperaRecusa();

    Clica(QStringLiteral("BtReducaoZ"));

    EXPECT_TRUE(Emitidos(antes).isEmpty());
    EXPECT_TRUE(ReducoesGravadas().empty());
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("relatorio.txt"))));
    EXPECT_EQ(ctx.terminacoes, 0);
}

// A card transaction still pending when the Z is asked for (its coupon closed and recorded,
// its confirmation never sent): the day's totals must not count a card the network may still
// undo, so it is undone first and its coupon's card row marked cancelled, then the Z runs.
// One the manager cannot take back (the manager down) stays pending for the next start,
// which undoes it: the operator is told which coupon's card it is, and the day closes anyway.
class ReducaoZCartaoPendente : public ReducaoZBematech {
protected:
    // Adds a pending card payment to the coupon 000001 that the inherited set-up inserted. It
    // covers the whole 100,00 of the sale.
    void SetUp() override
    {
        ReducaoZBematech::SetUp();
        // The context takes the ownership; the plain pointer is kept so that the tests can change
        // the script and read its log, and is valid while this manager stays installed.
        auto tef = std::make_unique<TefRoteiro>();
        roteiro = tef.get();
        roteiro->PendenteAnterior(QStringLiteral("REDECARD"), QStringLiteral("000123456"), 100.0,
                                  QStringLiteral("000001"), QStringLiteral("0000000077"));
        Contexto().InstalaTef(std::move(tef));
        // The row has the coupon, the value and the identification 0000000077 of the pending
        // transaction, so that undoing the one can be seen in the Cancelado of the other.
        banco.Insere(QStringLiteral("EncCartao"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                    {QStringLiteral("Cupom"), QStringLiteral("000001")},
                                                    {QStringLiteral("Identificacao"), QStringLiteral("0000000077")},
                                                    {QStringLiteral("Valor"), 100.0},
                                                    {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        crzAntes = Estado().crz;
    }

    // The Z asked for and run to its end.
    void EmiteZ(const QString& aviso = {})
    {
        // A failed undoing is told between the confirmation and the report's question, because the
        // card is dealt with before the day's totals are printed.
        ctx.mensagens.Expect(kConfirmaZ, mtInformacao, mbSimNao, mrSim);
        if (!aviso.isEmpty())
            ctx.mensagens.Expect(aviso, mtAlerta);
        ctx.mensagens.Expect(kSalvaRelatorio, mtConfirmacao, mbSimNao, mrNao).Expect(kPrimeiraDoMes, mtInformacao);
        Clica(QStringLiteral("BtReducaoZ"));
        ctx.mensagens.VerifyAndClear();
        // The undoing is tried exactly once whether it works or not, and the Z goes on in both
        // cases.
        EXPECT_EQ(roteiro->diario, QStringList{QStringLiteral("NaoConfirma(-1)")});
        EXPECT_EQ(Estado().crz, crzAntes + 1);
        EXPECT_EQ(ReducoesGravadas(), (Linhas{{"0001", "0002", "15/03/2024"}}));
        EXPECT_EQ(ctx.terminacoes, 1);
    }

    TefRoteiro* roteiro = nullptr;
    int crzAntes = 0;
};

// The manager answers, so no notice is expected; the transaction is no longer pending and its row
// goes from N to S.
TEST_F(ReducaoZCartaoPendente, DesfeitoAntesDaZ)
{
    EmiteZ();
    EXPECT_FALSE(roteiro->pendente);
    EXPECT_EQ(banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}}));
}

TEST_F(ReducaoZCartaoPendente, GerenciadorForaDoArDeixaParaAProximaAbertura)
{
    // The manager refuses the undoing from here on. The notice has to identify the card by coupon,
    // network, document and value, those given in SetUp.
    roteiro->desfazFalha = true;
    EmiteZ(QStringLiteral("A transação TEF pendente, que pagava o cupom 000001, não pôde ser desfeita agora: o "
                          "gerenciador TEF não está ativo ou não respondeu.\rRede: REDECARD\rDocumento: 000123456\r"
                          "Valor: 100,00\rEla continua pendente e será desfeita na próxima abertura do sistema, com o "
                          "gerenciador TEF ativo.\rA Redução Z será emitida."));
    EXPECT_TRUE(roteiro->pendente) << "left for the next start";
    // The row must stay N while the transaction is pending, or the database would show as
    // cancelled a card that was not undone.
    EXPECT_EQ(banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")}), (Linhas{{"N"}}));
}

// The dialog itself is shown elsewhere; here the menu's button reaches it and the printer.
TEST_F(ReducaoZBematech, SangriaPeloBotaoDoMenu)
{
    const simecf::Estado antes = Estado();
    // The menu reaches the cash operation through this registration, made here with the real form
    // and no parent window.
    TRegistroDialogo operacao(DialogosFechamento::OperacaoCaixa, [](int tag) { TFSangSupr::Executa(tag, nullptr); });
    Clica(QStringLiteral("BtSangria"), [](ModalDriver& modal) {
        // The value is typed as an operator would, with the comma, and F4 confirms it.
        modal.Expect<TFSangSupr>([](TFSangSupr* d) {
            QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), QStringLiteral("50,00"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
    });

    // The withdrawal is one non-fiscal document, so the GNF goes up by one.
    EXPECT_EQ(Estado().gnf, antes.gnf + 1);
    EXPECT_TRUE(Papel().contains(QStringLiteral("SANGRIA")));
    // The typed 50,00 is stored as the number 50, with D in the DC column.
    EXPECT_EQ(banco.Le(QStringLiteral("Sangria"), {QStringLiteral("Valor"), QStringLiteral("DC")}),
              (Linhas{{"50", "D"}}));
    EXPECT_EQ(ctx.status.last(), 15);
}

} // namespace
