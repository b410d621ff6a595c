#pragma once
// THistoricoCli: the statements of the customer history and what its tabs show, on the one
// connection the data module hands out for the frame's life (the server's when the history
// reads the server and it answers, else the local one). Every customer, company and
// delay is bound; the company filter applies unless ParaCad.AbrirComboFiliais is "S",
// except for credits and exchanges, which are always the till's company.
#include "closing/historico/HistoricoCliCalculos.h"
#include "core/interfaces/ConsultaSql.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class TDmPdvFisc;

namespace historico {

// One column of a grid: the row's field, the caption, and the mask of a number or "d"
// for a date (empty: text as it is).
struct TColuna {
    QString campo;
    QString titulo;
    QString mascara;
};

// What a grid shows: captions and formatted cells, one flag per row drawn in red.
struct TGrade {
    QStringList titulos;
    QList<QStringList> celulas;
    QList<bool> vermelha;
    QList<bool> numerica; // per column: amounts and quantities stand to the right
    TLinhasSql linhas;    // the rows behind it, for the actions on the selected one
};
TGrade MontaGrade(const TLinhasSql& linhas, const QList<TColuna>& colunas);
// An amount as the history's labels show it ("###,###,###,##0.00").
QString Dinheiro(double valor);

struct TResumoHistorico {
    TResumoCompras compras;
    bool temMedia = false; // orders only
    TMedia media;
    TResumoAtrasos atrasos;
    QString documentoMaiorAtraso;
    bool protestado = false;
    bool pagouCartorio = false;
};

struct TCabecalhoCliente {
    bool achado = false;
    QString nome;
    bool bloqueado = false;
    QString observacao;
    QDate cadastro;
};

enum class VisaoHistorico { Nenhuma, Pedido, Orcamento };
enum class SubAbaCheques { Ambos, Baixados, NaoBaixados, Devolvidos };

struct TFoto {
    bool existe = false;
    int sequencia = 0;
    QByteArray foto;
};

class THistoricoCli {
public:
    // consulta runs every statement; empresa is the till's company; hoje the clock's date
    // and movimento the printer's movement date, as the caller reads them.
    THistoricoCli(std::unique_ptr<IConsultaSql> consulta, QString empresa);

    // The connection of the frame's life, or null without an SQL back end.
    static std::unique_ptr<IConsultaSql> EscolheConexao(TDmPdvFisc& banco, const QString& histCliBdServ);

    void Inicializa(); // reads the parameter tables and the lookup tables
    void DefineDatas(const QDate& hoje, const QDate& movimento)
    {
        hoje_ = hoje;
        movimento_ = movimento;
    }
    void DefineCliente(const QString& codigo) { cliente_ = codigo; }
    const QString& Cliente() const { return cliente_; }
    bool FiltraEmpresa() const;
    QString Media3Meses() const { return paraCad_.Valor(0, QStringLiteral("HistMedia3Meses")).toString(); }

    TCabecalhoCliente CarregaCliente();
    TResumoHistorico CarregaHistorico(VisaoHistorico visao);
    // Switches the average kind for the whole installation and reads ParaCad again.
    void AlteraMedia3Meses(bool tresMeses);
    TLinhasSql AbreAtrasos();
    TLinhasSql AbreDocumentoMaiorAtraso(int atraso);
    // Only non-empty arguments filter; ordem is "Dt_Movimento" or empty.
    TLinhasSql AbreMovimentos(const QString& empresa, const QString& tipoDocto, const QString& codDocto,
                              const QString& cliente, const QString& tipoMov, const QString& ordem);
    TLinhasSql AbreDocumentos();
    QDate UltimoPagamentoParcial(const QString& empresa, const QString& tipoDocto, const QString& codDocto);

    TGrade CarregaVencimentos(double& totalGeral);
    TGrade CarregaMovimentos();
    QString AnotacoesDocumento(const QString& empresa, const QString& tipoDocto, const QString& codDocto);

    TGrade CarregaVendas(double& total, double& totalFaturado);
    TGrade CarregaOrcamentos(bool baixados);
    TGrade ItensOrcamento(const QString& empresa, const QString& codOrc);
    TGrade ItensOrcamentoDoCliente(const QString& empresa, const QString& codOrc, bool baixados);
    bool TemDevolvidos(); // the column probe, run once
    TGrade CarregaCheques(SubAbaCheques aba, double& total);
    TGrade CarregaCreditos(double& gerado, double& aproveitado);
    TGrade CarregaTrocas();
    TGrade CarregaNotasFiscais(bool canceladas);
    TGrade ItensNotaFiscal(const QString& empresa, const QString& numNf, const QString& serie);

    TFoto PrimeiraFoto();
    // From the current sequence; on the edge it wraps round. Without a photo, nothing.
    TFoto FotoAnterior(const TFoto& atual);
    TFoto FotoProxima(const TFoto& atual);

private:
    QVariantMap Parametros(bool comEmpresa) const;
    QString CondicaoEmpresa(const QString& coluna) const;
    TLinhasSql Abre(const QString& sql, const QVariantMap& parametros = {});
    void CarregaPedidos(TResumoHistorico& r);
    void CarregaOrcamentosHistorico(TResumoHistorico& r);
    TMedia CalculaMedia();
    void CarregaAtrasos(TResumoHistorico& r);
    void CarregaProtesto(TResumoHistorico& r);
    TFoto Foto(const QString& operador, int atual, const QString& agregado);
    TGrade Cheques(const QString& condicao, double& total);

    std::unique_ptr<IConsultaSql> consulta_;
    QString empresa_;
    QString cliente_;
    QDate hoje_;
    QDate movimento_;
    TLinhasSql paraCad_, paraRec_, paraTlm_, filiais_, tipoDoc_, forPgto_, idenMoe_, vlMoeda_;
    int devolvidos_ = -1; // the probe's answer, once known
};

} // namespace historico
