#pragma once
// The change cheques the station holds, as the change-cheque dialog lists them, and which
// of them go to the customer as change: never more than the change, each counted cut to
// cents. Amounts are in cents; the grid reads numbers under Qt::EditRole.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>

#include <memory>
#include <vector>

class TCheque;
class TCursorLinhas;

class SelecaoChequesTroco : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { CodBanco, Banco, Agencia, Conta, Numero, Valor, Vencimento, Selecionado, Colunas };

    struct Linha {
        QString codBanco, banco, agencia, conta, numero;
        qint64 valor = 0;
        QDate vencimento;
        bool selecionado = false;
    };

    explicit SelecaoChequesTroco(qint64 troco, QObject* parent = nullptr);

    // Reloads the cheques not yet given; those chosen before stay chosen.
    void Carrega(TCursorLinhas* cursor);
    // Chooses or releases row i; the refusal text when choosing it would pass the change.
    QString Alterna(int i);
    // The row of that cheque, or -1.
    int Localiza(const QString& banco, const QString& agencia, const QString& conta, const QString& numero) const;

    qint64 Troco() const { return troco_; }
    qint64 VlrCheques() const { return vlrCheques_; }
    qint64 Restante() const { return troco_ - vlrCheques_; }
    const std::vector<Linha>& Linhas() const { return linhas_; }
    // The chosen cheques as the sale's change-cheque records.
    std::vector<std::unique_ptr<TCheque>> Escolhidos() const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

signals:
    void TotaisMudaram();

private:
    std::vector<Linha> linhas_;
    qint64 troco_;
    qint64 vlrCheques_ = 0;
};

// A change cheque typed on the entry page.
struct NovoChequeTroco {
    QString banco, agencia, conta, numero;
    qint64 valor = 0;
};

enum class CampoChequeTroco { Nenhum, Banco, Agencia, Conta, Numero, Valor };
struct RecusaChequeTroco {
    CampoChequeTroco campo = CampoChequeTroco::Nenhum;
    QString texto;
};

// The fields a change cheque must have before it is written; the due date is checked by
// the dialog's date routine.
RecusaChequeTroco VerificaNovoChequeTroco(const NovoChequeTroco& c);
