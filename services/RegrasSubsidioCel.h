#pragma once
// The choice of the operator's subsidised price for a handset or chip: which operations the
// operator offers, how the upper panel is laid out, which price list reloads on each change
// of the operation, table, price kind or promotion, the checks at OK and what the item takes.
// Widget-free: the form only mirrors this state in its controls.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QAbstractItemModel;
class TDmPdvFisc;
class TProduto;

namespace subsidio {

enum class Operadora { Claro, Tim, Outra };

// The operator setting, compared in upper case.
Operadora OperadoraDe(const QString& nomeOperadora);
QStringList Operacoes(Operadora operadora, const QString& ufOperadora);
int AlturaPainel(Operadora operadora);
// The test box's caption; empty for an operator without one.
QString LegendaTeste(Operadora operadora);

// The number in front of an operation ("10 - PORTABILIDADE" is 10); 0 for none.
int NumeroOperacao(const QString& operacao);
// The promotion list's text: its first three characters as a number, none when blank.
std::optional<int> CodigoPromocao(const QString& texto);
// "##0." and one "0" per decimal; no mask at all for 0 decimals.
QString MascaraValor(int decimais);

extern const QString kTabelaPadrao;
extern const QString kTabelaTradeIn;
extern const QString kAVista;
extern const QString kAPrazo;

} // namespace subsidio

// The fields of a price row that the dialog reads.
struct TLinhaPreco {
    QString codTVenda;
    QString tipoPlano;
    QString chipGratis;
    double preco = 0;
};

// Reads row `linha` of a price list; none outside the list.
std::optional<TLinhaPreco> LinhaPreco(const QAbstractItemModel& precos, int linha);

enum class FontePrecos { Operadora, Promocao, OperadoraPromocao };

// One reload of the price rows: which list and the arguments that vary between events.
struct TRecargaPrecos {
    FontePrecos fonte = FontePrecos::Operadora;
    QString tabela;
    int tipoPreco = 0;
    int promocao = 0;

    bool operator==(const TRecargaPrecos&) const = default;
};

// The data module's list for a reload; the movement date, the reference and the service
// code are the same for every reload of one item.
QAbstractItemModel* AbrePrecos(TDmPdvFisc& dm, const TRecargaPrecos& recarga, const QString& referencia,
                               const QDate& dataMovimento, const QString& codServico);

class TRegrasSubsidioCel {
public:
    enum class EstadoPromocao { Mantem, LimpaDesabilita, Habilita };

    // What an event asks of the controls besides the reload.
    struct Efeito {
        TRecargaPrecos recarga;
        EstadoPromocao promocao = EstadoPromocao::Mantem;
        bool preencheListaPromocoes = false;
        std::optional<bool> testeVisivel; // none: the box stays as it is
        bool desmarcaTeste = false;
    };

    struct Recusa {
        QString mensagem;
        int tipo;
        bool focoNaGrade;
    };

    TRegrasSubsidioCel(const QString& nomeOperadora, const QString& ufOperadora, bool exibeTeste,
                       const QString& tabelaFilial);

    subsidio::Operadora Operadora() const { return operadora_; }
    const QStringList& Operacoes() const { return operacoes_; }
    // "Tabela", "Promoção" and (with PrecoParcela) "Tipo Preço" belong to CLARO only.
    bool MostraControlesClaro() const { return operadora_ == subsidio::Operadora::Claro; }

    void DefineOperacao(const QString& operacao) { operacao_ = operacao; }
    void DefineTabela(const QString& tabela) { tabela_ = tabela; }
    void DefineTipoPreco(const QString& tipoPreco) { tipoPreco_ = tipoPreco; }
    // The promotion list's text and its row's key; an empty text is no promotion.
    void DefinePromocao(const QString& texto, int chave)
    {
        promocao_ = texto;
        chavePromocao_ = texto.trimmed().isEmpty() ? 0 : chave;
    }
    const QString& Operacao() const { return operacao_; }

    bool TradeIn() const { return tabela_ == subsidio::kTabelaTradeIn; }
    // "TI" for the trade-in table, the branch's table otherwise.
    QString Tabela() const;
    int TipoPreco() const { return tipoPreco_ == subsidio::kAPrazo ? 6 : 0; }
    // The code the item takes; the reloads use the chosen row's key.
    int Promocao() const { return subsidio::CodigoPromocao(promocao_).value_or(0); }

    // The first load, before any event.
    TRecargaPrecos CargaInicial() const;
    // The first event of the panel: the table rule for CLARO, the operation's for the others.
    Efeito Inicio() const { return MostraControlesClaro() ? MudaTabela() : CliqueOperacao(); }
    Efeito CliqueOperacao() const;
    Efeito MudaTabela() const;
    Efeito MudaTipoPreco() const;
    Efeito EscolhePromocao() const;

    // The checks of OK, in their order; none when the dialog may close.
    // produtoChip: the item's code is one of the ProdutosChip setting.
    std::optional<Recusa> ConfereOk(const std::optional<TLinhaPreco>& escolhida, bool produtoChip) const;
    // The unit price the item takes from the row.
    double Preco(const TLinhaPreco& linha, bool ehChip, bool teste) const;
    void Grava(TProduto& item, const TLinhaPreco& linha, bool teste, bool ehChip, bool promocaoVisivel) const;

private:
    bool NenhumaOperacao() const { return operacao_.startsWith(QLatin1Char('7')); }
    TRecargaPrecos RecargaComPromocao() const;
    Efeito ComPromocao(bool limpa) const;
    std::optional<Recusa> ConfereTipoVenda(const TLinhaPreco& linha, bool produtoChip) const;

    subsidio::Operadora operadora_;
    QStringList operacoes_;
    bool exibeTeste_;
    QString tabelaFilial_;
    QString operacao_;
    QString tabela_ = subsidio::kTabelaPadrao;
    QString tipoPreco_ = subsidio::kAVista;
    QString promocao_;
    int chavePromocao_ = 0;
};
