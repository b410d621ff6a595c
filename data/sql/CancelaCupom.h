#pragma once
// Everything that names the coupon being cancelled, read once and handed to every step:
// the cancellation never asks the printer or the PDV setting again, so a coupon of
// another PDV or of an earlier COO (the start-up recovery) is cancelled by its own keys.
#include "data/sql/kit/ChavesCupom.h"

#include <QtCore/QStringList>

#include <functional>

class TColProdutos;
struct TCabecalhoCupom;

namespace sql {

struct ItemAbastecido {
    QString item;    // "001"
    QString horaMov; // the fuelling's time
};

struct CupomCancelado {
    ChavesCupom chaves;
    QString cliente; // the coupon's customer as its closing row keeps it
    // The quote and the order the sale imported (empty when none).
    QString codEmpresaOrc;
    QString codOrc;
    QString codEmpresaImportado;
    QString tipoPedidoImportado;
    QString codPedidoImportado;
    TColProdutos* itens = nullptr; // the stored items, whose stock is reversed
    // Items still sold when the cancellation began; the ones cancelled earlier already
    // gave their fuelling back.
    QList<ItemAbastecido> abastecidos;
    // What a coupon with no closing row gets it from, cancelled (the printer's coupon in
    // progress when null): a coupon cancelled on paper is never missing from the books.
    const TCabecalhoCupom* cabecalho = nullptr;
};

// The origin code of the coupon's side documents: "56" + short PDV + coupon.
QString OrigemCupom(const ChavesCupom& c);

} // namespace sql

class TDmFireBird;
class TEncerramento;

namespace sql {

// The fuellings of a coupon: the items still sold, and one item's fuelling written back
// as pending (false, nothing written, for an item without a nozzle). Both raise ErroBanco.
QList<ItemAbastecido> ItensAbastecidos(TDmFireBird& dm, const ChavesCupom& c);
bool DevolveAbastecimento(TDmFireBird& dm, const ChavesCupom& c, const QString& numeroItem, const QString& hora);

// The cancellation's steps, in the caller's transaction; each raises ErroBancoDados with
// its own message before the reason.
class CancelamentoCupom {
public:
    CancelamentoCupom(TDmFireBird& dm, CupomCancelado& cupom) : dm_(dm), cupom_(cupom) {}
    void Executa();

private:
    void LeChavesImportadas();
    void ReabreComandas();
    void CancelaEntrega();
    void EstornaEstoque(const QString& mensagem);
    void CancelaEncerramento();
    void CancelaPedido();
    void MarcaPedidoImportadoAberto();
    void CancelaEncefat();
    void ExcluiReceber();
    void ExcluiCaixa();
    void ExcluiCheques();
    void ExcluiPorOrigem(const char* tabela, const QString& mensagem);
    void ExcluiFinanciamento();
    void ExcluiConvenios();
    void DevolveCreditos();
    void ExcluiLotes();
    void ReabreOrcamento();
    void MarcaPedidoImportado();
    void DevolveDocumentosPosto();
    // The day order (AgruparVendas "S") takes the coupon back out of its sums.
    void CancelaDiario();
    bool LeEncerramentoDiario(TEncerramento& enc, bool& finalizado);
    void SubtraiPedidoDiario(const TEncerramento& enc);
    void SubtraiItensDiario();
    void SubtraiEncefatDiario(const TEncerramento& enc);
    void PassosComuns();

    // One statement on the work connection with the coupon's company.
    int Executa(const QString& sql, const std::function<void(Consulta&)>& define);

    TDmFireBird& dm_;
    CupomCancelado& cupom_;
};

} // namespace sql
