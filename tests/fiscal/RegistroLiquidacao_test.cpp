// The receivable settlement's receipt, its linked voucher and the card receipts in the day's
// register file of the Bematech till: read back by the independent reader and held against
// the printer's paper, counters and day totals, also when the settlement is undone after the
// printer issued them.
#include "closing/receber/LiquidacaoCaixa.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "fiscal/ArquivosAnexoVI.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

using namespace teste_liquidacao;
using teste_bematech::kAgora;

class RegistroLiquidacao : public LiquidacaoCaixa {
protected:
    void SetUp() override
    {
        LiquidacaoCaixa::SetUp();
        driver().RetornaNumeroECF(maquina_);
        MaquinaEFilial(maquina_, Estado().identidade.serie);
        QDir().mkpath(ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")));
    }

    // The day's register file as the fiscal menu writes it, with no finding of the reader.
    QList<fiscalcheck::LinhaLida> ArquivoDoDia()
    {
        const std::unique_ptr<TColecaoAnexoVI> colecao =
            DmPdvFisc()->MontaAnexoVI(maquina_.mid(1, 3).toInt(), kAgora.date(), kAgora.date());
        if (!colecao || colecao->Count() != 1) {
            ADD_FAILURE() << "no register set of the machine";
            return {};
        }
        ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);
        fiscal::GravaArquivos(*colecao);
        QFile f(ctx.pasta.Path(QStringLiteral("Arquivos Fiscais/")) + fiscal::NomeArquivoAnexoVI(*colecao->GetItem(0)));
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file " << f.fileName().toStdString();
            return {};
        }
        const QByteArray bytes = f.readAll();
        const auto achados = fiscalcheck::Verifica(bytes, fiscalcheck::MovimentoEcf());
        EXPECT_TRUE(achados.isEmpty()) << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, ctx.pasta.Path(QStringLiteral("priv_key.pem"))), QString());
        return fiscalcheck::Linhas(bytes, fiscalcheck::MovimentoEcf());
    }

    // The COO of the last document of this kind on the printer's paper.
    int CooNoPapel(const QString& tipo) const
    {
        const simecf::Estado e = Estado();
        for (qsizetype i = e.documentos.size() - 1; i >= 0; --i)
            if (e.documentos.at(i).tipo == tipo)
                return e.documentos.at(i).coo;
        return 0;
    }

    // The fields of every line of the record, blank-separated, one line after a "|".
    static std::string Campos(const QList<fiscalcheck::LinhaLida>& linhas, const QString& registro,
                              const QStringList& campos)
    {
        QStringList lidas;
        for (const fiscalcheck::LinhaLida& l : linhas) {
            if (l.registro != registro)
                continue;
            QStringList valores;
            for (const QString& c : campos)
                valores << l.Valor(c).trimmed();
            lidas << valores.join(u' ');
        }
        return lidas.join(u'|').toStdString();
    }

    QString maquina_;
};

// The receipt is a non-fiscal document (R06 "CN", no GRG nor CDC) whose cash the printer added
// to its day total, so it has an R07 line with no CCF; its voucher carries the printer's CDC.
// A voucher the printer refuses leaves the receipt alone on the paper, and the settlement recorded.
TEST_F(RegistroLiquidacao, ReciboEVinculadoNoR06EDinheiroDoReciboNoR07)
{
    const struct {
        const char* nome;
        bool vinculadoRecusado;
    } casos[] = {{"settled", false}, {"voucher refused", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.con().ExecutaDireto(QStringLiteral("delete from demaisdocumentosecf"));
        banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '1', ValorPago = 0"));
        SelecionaTodos();
        PreparaDinheiro();
        if (c.vinculadoRecusado) {
            Falha(QStringLiteral("Bematech_FI_AbreComprovanteNaoFiscalVinculado"), QStringLiteral("recusa"));
            EsperaRecusa();
            ctx.mensagens.Expect(QStringLiteral("O recibo foi impresso e a liquidação foi gravada, mas o comprovante "
                                                "vinculado ao recibo não foi impresso."),
                                 mtInformacao);
        }
        const simecf::Estado antes = Estado();
        EXPECT_EQ(Liquida(Modelo(11100)), TLiquidacaoReceber::Resultado::Gravada);
        ctx.mensagens.VerifyAndClear();
        const simecf::Estado depois = Estado();
        const int recibo = CooNoPapel(QStringLiteral("CNF"));
        ASSERT_GT(recibo, antes.coo);
        const auto numero = [](qint64 n, int largura) {
            return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0'));
        };
        QStringList r06{numero(recibo, 6) + u' ' + numero(antes.gnf + 1, 6) + QStringLiteral(" 000000 0000 CN")};
        if (!c.vinculadoRecusado) {
            const int vinculado = CooNoPapel(QStringLiteral("CDC"));
            ASSERT_GT(vinculado, recibo);
            r06 << numero(vinculado, 6) + u' ' + numero(antes.gnf + 2, 6) + QStringLiteral(" 000000 ")
                       + numero(depois.cdc, 4) + QStringLiteral(" CN");
        }
        const QList<fiscalcheck::LinhaLida> linhas = ArquivoDoDia();
        EXPECT_EQ(Campos(linhas, QStringLiteral("R06"),
                         {QStringLiteral("coo"), QStringLiteral("gnf"), QStringLiteral("grg"), QStringLiteral("cdc"),
                          QStringLiteral("denominacao")}),
                  r06.join(u'|').toStdString());
        EXPECT_EQ(Campos(linhas, QStringLiteral("R07"),
                         {QStringLiteral("coo"), QStringLiteral("ccf"), QStringLiteral("gnf"), QStringLiteral("meio"),
                          QStringLiteral("valor")}),
                  (numero(recibo, 6) + QStringLiteral(" 000000 ") + numero(antes.gnf + 1, 6)
                   + QStringLiteral(" Dinheiro ") + numero(Dinheiro(depois) - Dinheiro(antes), 13))
                      .toStdString());
    }
}

// Every non-fiscal document the settlement put on the paper after `antes`, as its R06 line:
// COO, GNF, GRG, CDC and the denominação (a receipt and a voucher "CN", a report "RG").
QString R06DoPapel(const simecf::Estado& antes, const simecf::Estado& depois)
{
    const QMap<QString, QString> denominacoes{{QStringLiteral("CNF"), QStringLiteral("CN")},
                                              {QStringLiteral("CDC"), QStringLiteral("CN")},
                                              {QStringLiteral("RG"), QStringLiteral("RG")}};
    QStringList linhas;
    int gnf = antes.gnf;
    for (const simecf::Documento& d : depois.documentos) {
        if (d.coo <= antes.coo || !denominacoes.contains(d.tipo))
            continue;
        QString grg = QStringLiteral("000000"), cdc = QStringLiteral("0000");
        for (const QString& l : d.linhas) {
            if (l.startsWith(QStringLiteral("GRG:")))
                grg = l.mid(4);
            else if (l.startsWith(QStringLiteral("CDC:")))
                cdc = l.mid(4);
        }
        linhas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(d.coo, 6, 10, QLatin1Char('0'))
                      .arg(++gnf, 6, 10, QLatin1Char('0'))
                      .arg(grg, cdc, denominacoes.value(d.tipo));
    }
    return linhas.join(u'|');
}

// Each card's TEF receipt is a management report of the printer (R06 "RG" with its GRG),
// recorded after the settlement on the till's own database like the receipt: also when the
// settlement is undone at the second card, whose receipt the printer left on its paper.
TEST_F(RegistroLiquidacao, ComprovantesDosCartoesNoR06MesmoComALiquidacaoDesfeita)
{
    const struct {
        const char* nome;
        bool desfeita;
    } casos[] = {{"settled", false}, {"undone at the second card's receipt", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.con().ExecutaDireto(QStringLiteral("delete from demaisdocumentosecf"));
        banco.con().ExecutaDireto(QStringLiteral("delete from EncCartao"));
        banco.con().ExecutaDireto(QStringLiteral("update DocuRec set Situacao = '1', ValorPago = 0"));
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        Enc().SetCliente(std::make_unique<TCliente>());
        Enc().GetCliente()->SetCodCliente(kCliente);
        Enc().GetCliente()->SetNome(QStringLiteral("MARIA SOUZA"));
        SelecionaTodos();
        CartaoPendente(60.0);
        auto segundo = std::make_unique<TCartao>();
        segundo->SetVlrConvenio(51.0);
        segundo->SetLinhasComprovante({QStringLiteral("SEGUNDO CARTAO")});
        Enc().GetCartoes()->Add(std::move(segundo));
        if (c.desfeita) {
            // The first receipt's close goes through; the second's is refused, its lines printed.
            Falha(QStringLiteral("Bematech_FI_FechaRelatorioGerencial"), QStringLiteral("recusa"), 1);
            EsperaRecusa();
            ctx.mensagens
                .Expect(QStringLiteral("Impressora Não Responde. Tentar Novamente?"), mtInformacao, mbSimNao, mrNao)
                .Expect(QStringLiteral("Erro ao Emitir os Recibos. A quitação será cancelada! \rO comprovante do "
                                       "cartão não foi impresso e a transação do cartão foi desfeita: nenhum documento "
                                       "foi quitado, embora o recibo tenha sido impresso."),
                        mtInformacao);
        }
        const simecf::Estado antes = Estado();
        EXPECT_EQ(Liquida(Modelo(0, 11100)),
                  c.desfeita ? TLiquidacaoReceber::Resultado::Falhou : TLiquidacaoReceber::Resultado::Gravada);
        ctx.mensagens.VerifyAndClear();
        const simecf::Estado depois = Estado();
        EXPECT_EQ(depois.grg, antes.grg + 2) << "both receipts on the paper";
        const QList<fiscalcheck::LinhaLida> linhas = ArquivoDoDia();
        EXPECT_EQ(Campos(linhas, QStringLiteral("R06"),
                         {QStringLiteral("coo"), QStringLiteral("gnf"), QStringLiteral("grg"), QStringLiteral("cdc"),
                          QStringLiteral("denominacao")}),
                  R06DoPapel(antes, depois).toStdString());
        if (c.desfeita) // the printer's open report, closed for the next case
            Altera([](simecf::Estado& e) { e.docAberto.clear(); });
    }
}

} // namespace
