// Cancelling the last coupon over the Bematech stand-in and the real database: what the
// printer shows, the rows committed, the export file and the fresh sale, and what is left
// untouched when the printer refuses or a step raises.
#include "closing/CaixaBematechTeste.h"

#include "closing/operador/CancelaUltimoCupom.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classProcUnic.h"
#include "core/controle/CancelamentoEmCurso.h"
#include "core/controle/Dialogos.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

using Linhas = TestDatabase::Lidas;

class CancelaUltimoCupomTeste : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        QDir().mkpath(pastaExportacao());
        ctx.params().ParamEcf.PathCupomEmit = pastaExportacao();
        ctx.params().ParamEcf.TipoGerCupomEmit = 0;
        TipoOperacaoDoCaixa();
    }
    // A coupon the closing finished: the printer's grand total stored as the closing leaves it.
    void CupomTerminado()
    {
        CupomFechado({{QStringLiteral("Dinheiro"), 1000}});
        ::Funcoes()->GravaGT();
    }
    QString pastaExportacao() const { return ctx.pasta.Path(QStringLiteral("exportacao")); }
    // The lines of the one export file written, empty when none was.
    QStringList Exportacao() const
    {
        const QStringList arquivos = QDir(pastaExportacao()).entryList(QDir::Files);
        if (arquivos.size() != 1)
            return {};
        QFile f(QDir(pastaExportacao()).filePath(arquivos.first()));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The finished coupon's row, live, as the closing committed it; its number.
    QString CupomNoBanco()
    {
        const QString cupom = QString::number(Estado().coo).rightJustified(6, u'0');
        banco.Insere(QStringLiteral("Encerra"),
                     {{{QStringLiteral("CodEmpresa"), ctx.params().LocalConfig.CODEMPRESA},
                       {QStringLiteral("Pdv"), ::Funcoes()->PreencheZeros(ctx.params().LocalConfig.PDV, 4)},
                       {QStringLiteral("Cupom"), cupom},
                       {QStringLiteral("Flag"), QStringLiteral("S")},
                       {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        return cupom;
    }
    void Confirma()
    {
        ctx.mensagens.Expect(QStringLiteral("Confirma Cancelamento do Último Cupom?"), mtConfirmacao, mbSimNao, mrSim);
    }
    void CupomAbertoDeDoisItens()
    {
        Item(QStringLiteral("1"), 1, 2.0);
        Item(QStringLiteral("2"), 1, 3.0);
        ASSERT_TRUE(Vende());
        ASSERT_TRUE(Vende());
    }
    bool Cancela()
    {
        const bool cancelado = CancelaUltimoCupom([this] { ++contratosEncerrados; });
        EXPECT_TRUE(ProcUnic()->Livre()) << "the busy token is given back";
        return cancelado;
    }
    int contratosEncerrados = 0;
};

TEST_F(CancelaUltimoCupomTeste, CupomFechadoCanceladoComLinhaNCERegistroDeCancelamento)
{
    CupomTerminado();
    ctx.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Confirma();
    ASSERT_TRUE(Cancela());
    const simecf::Estado depois = Estado();
    ASSERT_TRUE(depois.ultimoCupom.has_value());
    EXPECT_TRUE(depois.ultimoCupom->cancelado);
    EXPECT_EQ(Documentos(), (Linhas{{std::to_string(depois.coo), std::to_string(depois.gnf), "0", "0", "NC",
                                     "15/03/2024", "10:00:00"}}));
    const QStringList exportacao = Exportacao();
    ASSERT_EQ(exportacao.size(), 2);
    EXPECT_TRUE(exportacao.at(1).startsWith(QLatin1Char('4'))) << "the cancellation record";
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_TRUE(ctx.status.contains(0)) << "a new sale was prepared";
    EXPECT_EQ(contratosEncerrados, 1);
    EXPECT_EQ(sincronizacoes, 1);
}

// A closed coupon paid by card (its row live): when its card's voucher came after it, the
// printer, which cancels only its last document, is not asked, and the operator learns why and
// that the coupon and the card stand; when the printer may cancel it, it does, and the operator
// is told to reverse the card, which the coupon's cancellation leaves charged at the network.
TEST_F(CancelaUltimoCupomTeste, CupomPagoComCartaoDizOQueFazerComOCartao)
{
    banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), QStringLiteral("0001")},
                                              {QStringLiteral("Nome"), QStringLiteral("CREDITO")},
                                              {QStringLiteral("Bandeira"), QStringLiteral("9")}}});
    for (const bool comprovanteDepois : {true, false}) {
        SCOPED_TRACE(comprovanteDepois ? "comprovante depois do cupom" : "cupom é o último documento");
        CupomTerminado();
        const QString cupom = CupomNoBanco();
        banco.Insere(QStringLiteral("EncCartao"),
                     {{{QStringLiteral("CodEmpresa"), ctx.params().LocalConfig.CODEMPRESA},
                       {QStringLiteral("Pdv"), ::Funcoes()->PreencheZeros(ctx.params().LocalConfig.PDV, 4)},
                       {QStringLiteral("Cupom"), cupom},
                       {QStringLiteral("Identificacao"), QStringLiteral("0000000077")},
                       {QStringLiteral("Convenio"), QStringLiteral("0001")},
                       {QStringLiteral("NomeRede"), QStringLiteral("REDECARD")},
                       {QStringLiteral("Documento"), QStringLiteral("000123456")},
                       {QStringLiteral("Valor"), 10.0},
                       {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        if (comprovanteDepois) {
            ASSERT_TRUE(ImpressoraFiscal()->ImprimeComprovanteTef({QStringLiteral("COMPROVANTE TEF")}));
        }
        const simecf::Estado antes = Estado();
        const QString cartao = QStringLiteral("REDECARD, documento 000123456, R$ 10,00");
        Confirma();
        if (comprovanteDepois)
            ctx.mensagens.Expect(QStringLiteral("O cupom %1 não pode mais ser cancelado: depois dele a impressora "
                                                "emitiu o comprovante do cartão (COO %2), e ela só cancela o último "
                                                "documento emitido.\rO cupom continua válido e o cartão continua "
                                                "cobrado (%3): nada foi cancelado, e a transação do cartão não deve "
                                                "ser cancelada.")
                                     .arg(cupom, QString::number(antes.coo).rightJustified(6, u'0'), cartao),
                                 mtInformacao);
        else
            ctx.mensagens.Expect(QStringLiteral("O cupom %1 foi cancelado, mas o cartão que o pagou continua cobrado: "
                                                "%2.\rCancele essa transação no menu de funções, em \"Funções do "
                                                "TEF\", \"Cancelamento\", com o cupom %1.")
                                     .arg(cupom, cartao),
                                 mtAlerta);
        EXPECT_EQ(Cancela(), !comprovanteDepois);
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(Estado().coo, antes.coo + (comprovanteDepois ? 0 : 1)) << "the printer asked only when it may";
        EXPECT_EQ(banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")}), (Linhas{{"N"}}))
            << "the card stands until it is reversed at the network";
        banco.con().ExecutaDireto(QStringLiteral("delete from EncCartao"));
    }
}

TEST_F(CancelaUltimoCupomTeste, CupomAbertoExportaCanceladoSemLinhaNC)
{
    CupomAbertoDeDoisItens();
    Confirma();
    ASSERT_TRUE(Cancela());
    EXPECT_FALSE(Estado().cupom.has_value());
    EXPECT_TRUE(Documentos().empty());
    const QStringList exportacao = Exportacao();
    ASSERT_GE(exportacao.size(), 2);
    EXPECT_TRUE(exportacao.at(1).startsWith(QLatin1String("1S"))) << "the sale record marked cancelled";
    EXPECT_FALSE(ctx.ambiente.controle().GetCupomAberto());
    EXPECT_EQ(ctx.ambiente.fila().NumeroItens(), 0);
    EXPECT_EQ(contratosEncerrados, 0) << "not a fuel station";
    EXPECT_EQ(sincronizacoes, 1);
}

TEST_F(CancelaUltimoCupomTeste, RecusaDaImpressoraNaoGravaNadaEAindaSincroniza)
{
    CupomAbertoDeDoisItens();
    Confirma();
    Falha(QStringLiteral("Bematech_FI_CancelaCupom"), QStringLiteral("recusa"));
    EsperaRecusa();
    EXPECT_FALSE(Cancela());
    EXPECT_TRUE(Estado().cupom.has_value());
    EXPECT_TRUE(ctx.ambiente.controle().GetCupomAberto()) << "the flag is unchanged";
    EXPECT_EQ(ctx.ambiente.fila().NumeroItens(), 2);
    EXPECT_TRUE(Exportacao().isEmpty());
    EXPECT_EQ(sincronizacoes, 1);
}

class ModuloQueFalha : public TDmFireBird {
public:
    void GravaDocumentoEmitido(const TDemaisDocumentos& documento) override
    {
        TDmFireBird::GravaDocumentoEmitido(documento);
        throw ErroBancoDados(QStringLiteral("disco cheio"));
    }
};

// The printer cancelled before the commit failed: the database follows it once more and,
// failing again, the mark stays for the next start-up.
TEST_F(CancelaUltimoCupomTeste, FalhaQueLevantaDesfazAvisaEAindaSincroniza)
{
    CupomTerminado();
    CupomNoBanco();
    InstalaModulo(std::make_unique<ModuloQueFalha>());
    Confirma();
    ctx.mensagens.Expect(QStringLiteral("Erro ao Cancelar o Cupom.\rMotivo: disco cheio"), mtInformacao);
    ctx.mensagens.ExpectMatching(QStringLiteral("A impressora cancelou o cupom [\\s\\S]*disco cheio"), mtErro);
    EXPECT_FALSE(Cancela());
    EXPECT_TRUE(Documentos().empty()) << "rolled back";
    EXPECT_TRUE(Exportacao().isEmpty());
    EXPECT_FALSE(CancelamentoEmCurso().cupom.isEmpty());
    EXPECT_EQ(sincronizacoes, 1);
}

// A till stopped while the printer cancelled leaves the coupon sold in the database and the
// mark in the INI: the printer's counter tells the start-up which way it went, and the
// database follows once.
TEST_F(CancelaUltimoCupomTeste, CancelamentoMarcadoSegueOContadorDaImpressora)
{
    CupomTerminado();
    const int coo = Estado().coo;
    const QString cupom = CupomNoBanco();
    const auto encerra = [this] { return banco.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}); };

    MarcaCancelamentoEmCurso({cupom, coo});
    EXPECT_FALSE(ConcluiCancelamentoEmCurso()) << "the printer never cancelled";
    EXPECT_EQ(encerra(), (Linhas{{"N"}}));
    EXPECT_TRUE(CancelamentoEmCurso().cupom.isEmpty());

    MarcaCancelamentoEmCurso({cupom, coo});
    ASSERT_TRUE(::ImpressoraFiscal()->CancelaCupom());
    ctx.mensagens.Expect(
        QStringLiteral("O cancelamento do cupom %1, feito pela impressora, foi registrado.").arg(cupom), mtInformacao);
    EXPECT_TRUE(ConcluiCancelamentoEmCurso());
    EXPECT_EQ(encerra(), (Linhas{{"S"}}));
    ASSERT_EQ(Documentos().size(), 1u);
    EXPECT_EQ(Documentos().front().at(0), std::to_string(coo + 1));
    EXPECT_TRUE(CancelamentoEmCurso().cupom.isEmpty());

    // Marked again after the commit (stopped before the mark was cleared): nothing twice.
    MarcaCancelamentoEmCurso({cupom, coo});
    EXPECT_TRUE(ConcluiCancelamentoEmCurso());
    EXPECT_EQ(Documentos().size(), 1u);
    EXPECT_TRUE(CancelamentoEmCurso().cupom.isEmpty());
}

TEST_F(CancelaUltimoCupomTeste, SemConfirmacaoOuSemDireitoNadaAcontece)
{
    CupomTerminado();
    ctx.mensagens.Expect(QStringLiteral("Confirma Cancelamento do Último Cupom?"), mtConfirmacao, mbSimNao, mrNao);
    EXPECT_FALSE(Cancela());

    // The closed coupon needs CancelaVenda; holding only CancelaCupomAtual asks the release.
    operador().SetCancelaVenda(false);
    int liberacoes = 0;
    TRegistroDialogo<decltype(Dialogos::ConfereSenhaLiberacao)> recusa(Dialogos::ConfereSenhaLiberacao, [&] {
        ++liberacoes;
        return false;
    });
    Confirma();
    ctx.mensagens.Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    EXPECT_FALSE(Cancela());
    EXPECT_EQ(liberacoes, 1);
    EXPECT_FALSE(Estado().ultimoCupom->cancelado);
    EXPECT_EQ(sincronizacoes, 0) << "nothing started, nothing to synchronise";
}

} // namespace
