#pragma once
// The review of a Farmácia Popular authorisation, item by item, apart from its window: the
// pauses go through the timer, the texts to the window, the operator's answers through
// the message presenter, the cancellations through the controller and a new registration
// through the sale screen's port.
#include <QtCore/QString>

class ITemporizadorEspera;
class TColProdutos;
class TFarmaciaPopular;
class TProduto;

// What the window shows of the item under review.
struct TextosConferencia {
    QString codBarras;
    QString descricao;
    QString solicitada; // "###00"
    QString autorizada; // "###00"
    QString paciente;   // "###,###,##0.00"
    QString ministerio; // "###,###,##0.00"
};

class IJanelaConferencia {
public:
    virtual ~IJanelaConferencia() = default;
    virtual void MostraAutorizacao(const QString& numero, const QString& paciente) = 0;
    virtual void MostraItem(const TextosConferencia& textos) = 0;
    // The window brought back in front of the sale screen.
    virtual void MostraNovamente() = 0;
};

class TConfereAutorizacao {
public:
    TConfereAutorizacao(IJanelaConferencia& janela, ITemporizadorEspera& espera);

    // The programme items present when the review starts, in order; an item registered
    // again by the review is not reviewed once more. A sale pulled away during a pause (the
    // coupon cancelled) ends the review.
    void Executa(TColProdutos& fila, const TFarmaciaPopular& cliente);

    static TextosConferencia Textos(const TProduto& item);

private:
    // False when the sale no longer holds the item once a pause is over: the review ends.
    bool Revisa(TColProdutos& fila, int indice);
    static TProduto* NaVenda(const TColProdutos& fila, int indice, const TProduto* revisado);
    void PerguntaCancelamento(TProduto& item, int indice);
    void PerguntaQuantidade(TColProdutos& fila, TProduto& item, int indice);
    bool RegistraNovamente(TColProdutos& fila, TProduto& item, int indice);
    void Pausa(int ms);

    IJanelaConferencia& janela_;
    ITemporizadorEspera& espera_;
};

// The item's authorisation taken back (the operator refused the smaller quantity, or it
// could not be sold again).
void ZeraAutorizacao(TProduto& item);
