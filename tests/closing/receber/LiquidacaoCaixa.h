/*
 * Runs settlements against a test database and a simulated printer and reads back the rows they
 * leave. SetUp builds on the base fixture: it adds the receipt totaliser to the INI, loads the
 * totalisers again, applies the settings, seeds the tables and installs the closing record. A test
 * then takes the documents with SelecionaTodos, chooses the payment form with PreparaDinheiro or
 * CartaoPendente, and calls Liquida with a model of the amounts. The closing record behind Enc()
 * ties the steps together, as it holds the customer, the documents and the cards, while the model
 * carries only cents.
 */
#pragma once
// A till over the Bematech stand-in ready to settle two late documents of one customer,
// 12/1 of 60,00 and 13/1 of 40,00, 15 days late at 2 % a month: the receipt's totaliser,
// the settlement's settings, the documents in a real database and the customer in the
// closing record, as the consultation leaves them.
#include "closing/CaixaBematechTeste.h"
#include "closing/receber/DocumentosReceberModelo.h"
#include "closing/receber/LiquidacaoReceber.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"
#include "harness/TefRoteiro.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <gtest/gtest.h>

namespace teste_liquidacao {

using Linhas = TestDatabase::Lidas;

// One code for the seeded customer, its documents, the closing record and the search; a difference
// between them would leave the search without documents.
inline const QString kCliente = QStringLiteral("00000123");

class LiquidacaoCaixa : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        // The base goes first, because the steps below use its printer, database and settings.
        CaixaBematechTeste::SetUp();
        {
            // The inner block ends the INI object's life before the totalisers are read again, so
            // the entry has been written and the file released by then.
            plataforma::WinIniFile ini(ArquivoIni());
            ini.WriteString(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBIMENTO"),
                            QStringLiteral("01-Recebimento"));
        }
        ImpressoraFiscal()->CarregaTotalizadores();
        Parametriza();
        Semeia(banco);
        // The record starts with a customer and no documents; those come with SelecionaTodos,
        // which a test calls before Liquida.
        auto enc = std::make_unique<TEncerramento>();
        enc->SetCliente(std::make_unique<TCliente>());
        enc->GetCliente()->SetCodCliente(kCliente);
        enc->GetCliente()->SetNome(QStringLiteral("MARIA SOUZA"));
        ImpressoraFiscal()->DefineEncerramento(std::move(enc));
    }
    static QString ArquivoIni() { return plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")); }

    // The settlement's settings; a module that loads the database's settings loses them.
    void Parametriza()
    {
        TParamsEcf& p = ctx.params();
        p.ParamEcf.CdOperLiqEcf = QStringLiteral("LIQ");
        p.ParamEcf.ContaCxaLiq = QStringLiteral("1010");
        p.ParamEcf.AtualizaEst = QStringLiteral("S");
        p.ParaRec.TaxaJuros = 2;
        p.ParamEcf.NumeroViasRecibo = 1;
    }
    // The customer and its two open documents.
    void Semeia(TestDatabase& destino) const
    {
        const TParamsEcf& p = ctx.params();
        // The document type and the customer go in before the documents that carry their codes.
        // The destination is a parameter so that a second database can get the same rows, with the
        // company code still taken from this till.
        destino.Insere(QStringLiteral("TipoDoc"), {{{QStringLiteral("TipoDocto"), QStringLiteral("01")},
                                                    {QStringLiteral("DescTipo"), QStringLiteral("DUPLICATA")}}});
        destino.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), kCliente},
                                                    {QStringLiteral("Nome"), QStringLiteral("MARIA SOUZA")}}});
        for (auto [codigo, valor] : {std::pair{"12/1", 60.0}, {"13/1", 40.0}}) {
            // Due 15 days before the fixed clock's date, half a month at 2 %: 60,60 and 40,40,
            // which is the 10100 cents that the models below take as the total. An interest rate
            // or date changed here has to be followed there.
            destino.Insere(QStringLiteral("DocuRec"),
                           {{{QStringLiteral("CodEmpresa"), p.LocalConfig.CODEMPRESA},
                             {QStringLiteral("TipoDocto"), QStringLiteral("01")},
                             {QStringLiteral("CodDocto"), QLatin1String(codigo)},
                             {QStringLiteral("CodCliente"), kCliente},
                             {QStringLiteral("Dt_Vencimento"), teste_bematech::kAgora.date().addDays(-15)},
                             {QStringLiteral("Dt_Emissao"), teste_bematech::kAgora.date().addDays(-45)},
                             {QStringLiteral("ValorDocto"), valor},
                             {QStringLiteral("ValorPago"), 0.0},
                             {QStringLiteral("Situacao"), QStringLiteral("1")}}});
        }
    }

    TEncerramento& Enc() const { return *ImpressoraFiscal()->Encerramento(); }
    FixedClock& relogio() { return ctx.ambiente.relogio.clock(); }
    // What the printer's day took in cash, in cents.
    static qint64 Dinheiro(const simecf::Estado& e) { return e.dia.formas.value(e.formas.indexOf(u"Dinheiro")); }

    // Both documents as the consultation hands them over: valued with their interest.
    void SelecionaTodos()
    {
        DocumentosReceberModelo modelo;
        auto documentos =
            DmPdvFisc()->BuscaDocumentosReceber(kCliente, QString(), QDate(1950, 1, 1), QDate(2999, 1, 1));
        // A failed ASSERT leaves only this helper: the calling test goes on, with no documents in
        // the closing record.
        ASSERT_TRUE(documentos);
        ASSERT_EQ(documentos->Count(), 2);
        // Filling comes before marking, since MarcaTodos acts on the rows already in the grid.
        modelo.Preenche(*documentos);
        modelo.MarcaTodos(true);
        Enc().SetColDocuRec(modelo.Selecionados());
    }
    // 101,00 to pay with a surcharge of 10,00.
    ClosingModel Modelo(qint64 dinheiro, qint64 cartao = 0) const
    {
        // The surcharge comes on top of the total, so 10100 + 1000 = 11100 cents have to be
        // covered, for example by 5000 in cash and 6100 by card.
        ClosingModel m;
        m.valores.totalPagar = 10100;
        m.valores.descAcreFinal = 1000;
        m.valores.dinheiro = dinheiro;
        m.valores.cartao = cartao;
        return m;
    }
    // 101,00 paid in cash, no surcharge: the amount the printer's receipt takes.
    static ClosingModel ModeloSoDinheiro()
    {
        ClosingModel m;
        m.valores.totalPagar = m.valores.dinheiro = 10100;
        return m;
    }
    void PreparaDinheiro() const
    {
        // The model tells how much was paid but not under which form; the form's code and name
        // reach the printer here, as the payment buttons would leave them.
        ImpressoraFiscal()->PreparaRecebimento(QStringLiteral("01"), QString(), QStringLiteral("01"),
                                               QStringLiteral("Dinheiro"));
    }
    TLiquidacaoReceber::Resultado Liquida(const ClosingModel& m)
    {
        TLiquidacaoReceber::Acoes acoes;
        // The waits are noted instead of slept through, so a test runs without delay and can check
        // how long each would have been.
        acoes.espera = [this](int ms) { pausas << ms; };
        TLiquidacaoReceber liquidacao(std::move(acoes));
        return liquidacao.GravaLiquidacao(m);
    }
    static Linhas DocuRec(TestDatabase& origem)
    {
        return origem.Le(QStringLiteral("DocuRec"),
                         {QStringLiteral("CodDocto"), QStringLiteral("ValorPago"), QStringLiteral("Situacao")});
    }
    // The till's own database; the overload with a parameter reads the same columns from another
    // one, such as a server.
    Linhas DocuRec() { return DocuRec(banco); }
    static Linhas Movirec(TestDatabase& origem)
    {
        return origem.Le(QStringLiteral("Movirec"), {QStringLiteral("CodDocto"), QStringLiteral("ValorMov"),
                                                     QStringLiteral("JurosMulta"), QStringLiteral("TipoMov")});
    }
    static Linhas Caixa(TestDatabase& origem)
    {
        return origem.Le(QStringLiteral("Movimen"),
                         {QStringLiteral("ContaCx"), QStringLiteral("ValorMov"), QStringLiteral("Historico")});
    }
    // An approved card whose TEF transaction is still pending, as the card dialog leaves it.
    TefRoteiro& CartaoPendente(double valor)
    {
        auto tef = std::make_unique<TefRoteiro>();
        // Taken before the pointer is moved into the context. The object stays where it is and
        // only its owner changes, so the returned reference is valid until another TEF is
        // installed.
        TefRoteiro& roteiro = *tef;
        roteiro.pendente = true;
        roteiro.Cupom = QStringLiteral("000002");
        Contexto().InstalaTef(std::move(tef));
        auto cartao = std::make_unique<TCartao>();
        cartao->SetVlrConvenio(valor);
        cartao->SetBandeira(3);
        // The same "7" goes into the EncCartao row below, which is how the card in the closing
        // record and its row in the table can be matched.
        cartao->SetIdentificacao(QStringLiteral("7"));
        cartao->SetLinhasComprovante({QStringLiteral("COMPROVANTE TEF")});
        Enc().GetCartoes()->Add(std::move(cartao));
        ImpressoraFiscal()->PreparaRecebimento(QStringLiteral("01"), QString(), QStringLiteral("03"),
                                               QStringLiteral("Cartao"));
        // The row the card dialog wrote on approval, outside the settlement's transaction.
        banco.Insere(QStringLiteral("EncCartao"),
                     {{{QStringLiteral("CodEmpresa"), ctx.params().LocalConfig.CODEMPRESA},
                       {QStringLiteral("Pdv"), ::Funcoes()->PreencheZeros(ctx.params().LocalConfig.PDV, 4)},
                       {QStringLiteral("Cupom"), roteiro.Cupom},
                       {QStringLiteral("Identificacao"), QStringLiteral("7")},
                       {QStringLiteral("Valor"), valor},
                       {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
        return roteiro;
    }
    std::string CartaoCancelado()
    {
        const Linhas linhas = banco.Le(QStringLiteral("EncCartao"), {QStringLiteral("Cancelado")});
        // An empty text means that there is no card row at all, which a test can tell apart from
        // the "N" of a card still standing. Only the first row is looked at.
        return linhas.empty() ? std::string() : linhas.at(0).at(0);
    }

    // In milliseconds and in order; a second Liquida in the same test adds to the list.
    QList<int> pausas;
};

} // namespace teste_liquidacao
