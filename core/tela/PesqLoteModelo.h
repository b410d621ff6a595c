#pragma once
// The rules of the lot dialog, without its widgets: the rows of the product's lots that
// still have something available, the quantity typed for each, and the distribution that
// replaces the item's lots once it adds up to the item's quantity. Quantities are kept in
// hundredths, so 1,5 + 1,5 is exactly 3.
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

class TColLotes;
class TProduto;

struct TLinhaLote {
    int lote = 0; // index in the looked-up list
    QString codLote;
    QDate fabricacao;
    QDate validade;
    double preco = 0.0;
    qint64 disponivel = 0; // hundredths, truncated
    QString quantidade = QStringLiteral("0,00");
};

class TPesqLoteModelo {
public:
    enum class ResultadoEnter { Recusado, ProximaLinha, ProximoControle };

    TPesqLoteModelo();
    ~TPesqLoteModelo();

    // Looks the product's lots up and builds the rows; TotalItens becomes the item's quantity.
    void Carrega(const TProduto& item);
    const QList<TLinhaLote>& Linhas() const { return linhas_; }
    qint64 TotalItens() const { return totalItens_; }
    qint64 TotalLotes() const { return totalLotes_; }

    // Whether a typed character may enter the quantity cell holding `texto`: digits, one
    // ",", Backspace ("\b") and Enter ("\r").
    static bool AceitaCaractere(const QString& texto, QChar caractere);
    void DefineQuantidade(int linha, const QString& texto);
    // Delete: the row's quantity becomes "0,00".
    void ZeraQuantidade(int linha) { DefineQuantidade(linha, QStringLiteral("0,00")); }
    // Enter on a row: reformats the cell and checks it (each refusal shows its message and
    // puts "0,00" back).
    ResultadoEnter Enter(int linha);
    // "F4 - Ok": True when the lots add up to the item; the item's lots are then replaced.
    bool Confirma(TProduto& item);

private:
    static qint64 Centesimos(const QString& texto, bool& numero);
    void SomaLotes();

    std::unique_ptr<TColLotes> lotes_;
    QList<TLinhaLote> linhas_;
    qint64 totalItens_ = 0;
    qint64 totalLotes_ = 0;
};
