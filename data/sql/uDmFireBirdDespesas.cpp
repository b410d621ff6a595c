// The fuel station's expenses paid from the till, with their accounts and standard
// histories, and the carriers of the freight letters.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classContaCx.h"
#include "data/sql/PostoComum.h"
#include "data/sql/kit/ChavesCupom.h"

// Expense accounts are the debit accounts of the last level, whose codes have 7 characters.
std::unique_ptr<TColContaCx> TDmFireBird::BuscaContasDespesa()
{
    // TRIM comes before the length test so that padding blanks do not count towards the 7.
    auto q = CriaQuery(
        QStringLiteral("select * from PCONTAS where CHAR_LENGTH(TRIM(CONTACX)) = 7 and DC = 'D' order by DESCRICAO"));
    q->Abre();
    // No rows gives null, not an empty list, so callers must test the pointer;
    // BuscaHistoricosPadrao follows the same rule.
    if (q->Eof())
        return nullptr;
    auto contas = std::make_unique<TColContaCx>();
    for (; !q->Eof(); q->Proximo()) {
        auto c = std::make_unique<TContaCx>();
        c->SetCodConta(q->CampoPorNome(QStringLiteral("CONTACX")).Texto());
        c->SetDescricao(q->CampoPorNome(QStringLiteral("DESCRICAO")).Texto());
        contas->Add(std::move(c));
    }
    return contas;
}

std::unique_ptr<QStringList> TDmFireBird::BuscaHistoricosPadrao()
{
    auto q = CriaQuery(QStringLiteral("SELECT DESCRICAO FROM HISTPAD ORDER BY DESCRICAO"));
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto textos = std::make_unique<QStringList>();
    for (; !q->Eof(); q->Proximo())
        *textos << q->CampoPorNome(QStringLiteral("DESCRICAO")).Texto();
    return textos;
}

// Writes one expense row under the till's company, shift and machine. A bad date returns false at
// once; otherwise the answer is that of GravaOuInforma, which is given the whole write. The total
// is stored beside the cash and cheque-change parts without being compared with their sum.
bool TDmFireBird::GravaDespesa(const QString& data, const QString& conta, const QString& historico, double total,
                               double valorChequeTroco, double valorDinheiro)
{
    const QString prefixo = QStringLiteral("Erro ao gravar Registros. ");
    // Surrounding blanks are dropped, then the text must be a real day in this form: "31/02/2024"
    // is refused before an order number is drawn.
    const QDate dia = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid()) {
        MostraMensagem(prefixo + QStringLiteral("Data inválida: ") + data, mtInformacao);
        return false;
    }
    return sql::GravaOuInforma(prefixo, [&] {
        // The shift, the order number and the machine are obtained inside the block given to
        // GravaOuInforma, so a failure in one of them is met in the same place as a failure of the
        // insert.
        const sql::TurnoGravacao turno = sql::TurnoDaGravacao(*this);
        QString numOrd;
        GeraNumeroOrdem(12, numOrd);
        QString maquina;
        ImpressoraFiscal()->RetornaNumeroECF(maquina);
        auto q = CriaQuery(QStringLiteral(
            "insert into MVLANCDESP (CODEMPRESA, CONTROLE, CODVENDEDOR, NUMORD, CONTACX, HISTORICO, DTMOVIMENTO, "
            "CODFORMA, MAQUINA, VALOR, CODTURNO, VLRDINHEIRO, VLRCHTROCO) values (:PCodEmpresa, :PControle, "
            ":PCodVendedor, :PNumOrd, :PContaCx, :PHistorico, :PDtMovimento, '', :PMaquina, :PValor, :PCodTurno, "
            ":PVlrDinheiro, :PVlrChTroco)"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
        q->DefineTexto(QStringLiteral("PControle"), turno.controle);
        q->DefineTexto(QStringLiteral("PCodVendedor"), sql::VendedorLogado());
        q->DefineTexto(QStringLiteral("PNumOrd"), numOrd);
        q->DefineTexto(QStringLiteral("PContaCx"), conta);
        q->DefineTexto(QStringLiteral("PHistorico"), historico);
        // The movement is dated with the day the caller gave, not with today's date.
        q->DefineData(QStringLiteral("PDtMovimento"), dia);
        q->DefineTexto(QStringLiteral("PMaquina"), maquina);
        q->DefineDouble(QStringLiteral("PValor"), total);
        q->DefineTexto(QStringLiteral("PCodTurno"), turno.codTurno);
        q->DefineDouble(QStringLiteral("PVlrDinheiro"), valorDinheiro);
        q->DefineDouble(QStringLiteral("PVlrChTroco"), valorChequeTroco);
        q->Executa();
    });
}

// The query is handed over to the cursor, which the caller then owns; the two lists above are
// instead filled in full before they are returned.
std::unique_ptr<TCursorLinhas> TDmFireBird::BuscaTransportadoras()
{
    return sql::AbreCursor(CriaQuery(QStringLiteral("SELECT NOME FROM TRANSPT ORDER BY NOME")),
                           QStringLiteral("Erro ao buscar as transportadoras:"));
}
