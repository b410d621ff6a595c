#pragma once
// The open documents of a customer as the consultation's grid shows them: one row per
// document with its value and its value with the interest due at the printer's movement
// date, and the operator's choice of what is paid now. The amounts are kept as numbers and
// only formatted for display, so totals never depend on reading a text back.
#include <QtCore/QAbstractTableModel>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <memory>

class TColDocuRec;

class DocumentosReceberModelo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { Liquidar, TipoDoc, Documento, Emissao, Vencimento, Valor, ValorComJuros, Colunas };

    explicit DocumentosReceberModelo(QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

    // One row per document, none selected, each with its interest (CalculaJuros with the
    // receivables settings and the printer's movement date), rounded to cents as shown.
    void Preenche(const TColDocuRec& documentos);
    void Limpa();
    void Alterna(int linha);
    void MarcaTodos(bool marca);
    bool Selecionado(int linha) const;

    double TotalSemJuros() const;
    double TotalComJuros() const;
    double TotalSelecionado() const;
    // The selected documents in row order, each valued with its interest.
    std::unique_ptr<TColDocuRec> Selecionados() const;

    // The value with the interest due, by the receivables settings.
    static double ValorComJurosDe(const QDate& vencimento, double valor);

private:
    struct Linha {
        bool selecionado = false;
        QString tipo;
        QString codigo;
        QDate emissao;
        QDate vencimento;
        double valor = 0;
        double valorComJuros = 0;
    };
    QList<Linha> linhas_;
};
