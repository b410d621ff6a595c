#pragma once
// The closing of a coupon on table files, in the back office's order: the closing row,
// the Farmácia Popular rows, the imported order bound to the coupon, the cheques and, when
// stock is updated online, the movements' customer, the sale order, the lots, the fiscal
// output book, the receivables, the quote billed and the cash entries. It runs inside the
// caller's transaction: a failure raises and the caller's undo takes every write back.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class TDmDBF;
class TEncerramento;
struct TCupomDbf;

class TFinalizaCupomDbf {
public:
    TFinalizaCupomDbf(TDmDBF& dm, const TCupomDbf& cupom, const TEncerramento& enc) : dm_(dm), cupom_(cupom), enc_(enc)
    {
    }

    void Executa();

private:
    QString Cliente() const;
    QString CodPrazo() const;
    bool PedidoImportado() const;
    void ConfereParcelas() const;
    void GravaEncerramento();
    void GravaFarmaciaPopularCupom();
    void VinculaPedidoImportado();
    void GravaCheques();
    void BaixaLotes();
    void GravaRegistroSaidas();
    void GravaReceber();
    void FaturaOrcamento();
    void LancaCaixa();

    TDmDBF& dm_;
    const TCupomDbf& cupom_;
    const TEncerramento& enc_;
    qint64 caixa_ = 0;       // cents: the cash to post
    qint64 caixaCheque_ = 0; // cents: the cheque cash to post
};
