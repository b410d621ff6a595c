// What a finalised coupon leaves of the fuel station's documents: the freight letters it
// was paid with and the change cheques it gave. Inside the finalisation both raise, so a
// letter or cheque another till already used rolls the whole closing back.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/ChavesCupom.h"

// The table's key (company, document, customer) refuses a letter used before.
void TDmFireBird::GravaCartaFrete(TCartaFrete& carta)
{
    // The coupon in progress supplies whatever the letter leaves blank: company, till, coupon
    // number and, further down, the movement date. A value the letter does carry wins over the
    // coupon's.
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    const QString pdv = carta.GetPdv().isEmpty() ? c.pdvCurto : carta.GetPdv();
    const QString cupom = carta.GetCupom().isEmpty() ? c.cupom : carta.GetCupom();
    auto q = CriaQuery(QStringLiteral(
        "insert into MvCartaFrete (CodEmpresa, NumDocumento, CodCliente, Transportadora, DtMovimento, VlrCartaFrete, "
        "VlrUtilizado, NomeFuncClie, Pdv, Cupom, NumDocOrig) values (:PCodEmpresa, :PNumDocumento, :PCodCliente, "
        ":PTransportadora, :PDtMovimento, :PVlrCartaFrete, :PVlrUtilizado, :PNomeFuncClie, :PPdv, :PCupom, "
        ":PNumDocOrig)"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), carta.GetCodEmpresa().isEmpty() ? c.empresa : carta.GetCodEmpresa());
    q->DefineTexto(QStringLiteral("PNumDocumento"), carta.GetNumDocto());
    q->DefineTexto(QStringLiteral("PCodCliente"), carta.GetCodCliente());
    q->DefineTexto(QStringLiteral("PTransportadora"), carta.GetTransportadora().left(50));
    // Only text in the form dd/MM/yyyy that names a real day is taken. Empty text, or a day such
    // as 31/02/2024, gives an invalid QDate, and the next line then books the letter on the
    // coupon's movement date.
    const QDate data = QDate::fromString(carta.GetData().trimmed(), QStringLiteral("dd/MM/yyyy"));
    q->DefineData(QStringLiteral("PDtMovimento"), data.isValid() ? data : c.movimento);
    q->DefineDouble(QStringLiteral("PVlrCartaFrete"), carta.GetValor());
    q->DefineDouble(QStringLiteral("PVlrUtilizado"), carta.GetValorUtilizado());
    q->DefineTexto(QStringLiteral("PNomeFuncClie"), carta.GetNomeFuncionario());
    // The till is padded to four digits for this column only; NumDocOrig below joins it unpadded.
    // Till "7" with coupon "000123" is stored as Pdv "0007" and NumDocOrig "567000123".
    q->DefineTexto(QStringLiteral("PPdv"), Funcoes()->PreencheZeros(pdv, 4));
    q->DefineTexto(QStringLiteral("PCupom"), cupom);
    q->DefineTexto(QStringLiteral("PNumDocOrig"), QStringLiteral("56") + pdv + cupom);
    sql::ComContexto(QStringLiteral("Erro ao gravar MvCartaFrete. "), [&] { return q->Executa(); });
}

// A cheque is handed out once: the update takes it only while it is not given yet.
void TDmFireBird::BaixaChequesTroco()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TColCheques* cheques = enc ? enc->GetChequesTroco() : nullptr;
    // With no closing open, or a closing without a list of change cheques, there is nothing to
    // hand out and no shift is looked up.
    if (!cheques)
        return;
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    QString turno;
    // The shift is read once, before the loop, so all cheques of the coupon carry the same one.
    // Without a logged operator the lookup gets an empty salesman code.
    BuscaTurnoAtual(operador ? operador->GetCodVendedor() : QString(), turno);
    const QString erro = QStringLiteral("Erro ao atualizar cheque troco. ");
    for (int i = 0; i < cheques->Count(); ++i) {
        const TCheque& cheque = *cheques->GetItem(i);
        // COALESCE makes a null EMITIDO count as 'N'. A plain comparison of null with 'S' is not
        // true in SQL, so such a cheque could never be given out.
        auto q = CriaQuery(QStringLiteral(
            "UPDATE CHEQUETROCO Set PDV = :PPdv, CUPOM = :PCupom, EMITIDO = 'S', CONTROLE = :PControle, CODTURNO = "
            ":PCodTurno where CODEMPRESA = :PCodEmpresa and CODBANCO = :PCodBanco and CODAGENCIA = :PCodAgencia and "
            "CONTA = :PConta and NUMCHEQUE = :PNumCheque and COALESCE(EMITIDO, 'N') <> 'S'"));
        sql::DefineChaves(*q, c);
        // The shift text is read by fixed position: 15 characters from offset 62 for the control,
        // two from offset 40 for the shift code. A text that ends before an offset yields an empty
        // string there, not an error.
        q->DefineTexto(QStringLiteral("PControle"), turno.mid(62, 15).trimmed());
        q->DefineTexto(QStringLiteral("PCodTurno"), turno.mid(40, 2));
        q->DefineTexto(QStringLiteral("PCodBanco"), cheque.GetBanco());
        q->DefineTexto(QStringLiteral("PCodAgencia"), cheque.GetAgencia());
        q->DefineTexto(QStringLiteral("PConta"), cheque.GetConta());
        q->DefineTexto(QStringLiteral("PNumCheque"), cheque.GetNumCheque());
        // The update must touch exactly one row. Any other count raises at once, so later cheques
        // are not tried, and undoing those already marked is left to the caller's transaction.
        if (sql::ComContexto(erro, [&] { return q->Executa(); }) != 1)
            throw ErroBancoDados(erro + QStringLiteral("O cheque ") + cheque.GetNumCheque()
                                 + QStringLiteral(" já foi entregue como troco."));
    }
}
