#pragma once
// The month's Convênio 57/95 records gathered from the SQL database: the company row, the
// exit invoices and the fiscal printers' coupons, into the record buffers the file writer
// reads. Every value reaches the statements as a bound parameter. Answers that repeat
// within a run (a product's existence, the printer-made Sintegra rows of a printer-day) are
// read once, so a month costs statements per coupon and per day, not
// per item.
#include "core/interfaces/GeradorConvenio.h"
#include "data/firebird/Conexao.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class TDmPdvFisc;

namespace sql {

class Consulta;
struct ItemCupomConvenio;
struct ValoresItemCupom;

// A day as the records and their lookups key it.
inline QString ChaveDia(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

class TDMGeraConvenio57_95 : public convenio::TGeradorConvenio, private convenio::TConsultaProduto75 {
public:
    TDMGeraConvenio57_95(Conexao& con, const QString& codEmpresa);
    ~TDMGeraConvenio57_95() override;

    void GeraRegistros(const QDate& inicio, const QDate& fim, convenio::TProgressoConvenio& progresso) override;
    convenio::TRegistrosConvenio& Registros() override { return registros_; }
    const convenio::EmpresaConvenio& Empresa() const override { return empresa_; }

    void LimpaTabelas() { registros_.LimpaTabelas(); }
    void AbreFilial();
    double AliquotaEstado(const QString& estado);
    bool UsaIcmsFreteEstado();
    void RegistraAviso(const QString& texto) { registros_.RegistraAviso(texto); }

    // Printer step.
    void VerificaMaquinasEncerra();
    void GeraRegistrosECF();
    QString VerificaProdutoCadastrado(const QString& codigo);

    // Exit-invoice step.
    void GeraNotasSaida();

    // Statements run so far in this run, for the benchmark.
    int Comandos() const { return comandos_; }

private:
    // The values of the printer-day whose 60M is being built.
    struct Cupom60M {
        QString primeiro, ultimo, cro;
        qint64 contador = 0;
        double totalGeral = 0;
        bool resumo = false;
    };
    // One row of the sales query.
    struct LinhaVenda {
        QDate dia;
        QString numSerie, codProd, pdv, cupom, item, maquina, tipoAliqZero, tipoProd, cro;
        double quantidade = 0, vlrUnit = 0, vlrDesc = 0, aliqIcms = 0, totalItem = 0, parteCupom = 0;
        bool serieNula = false;
    };

    // One sold item with what its printer-day and coupon share, as the 60 records take it.
    struct ItemDoDia {
        const LinhaVenda& v;
        const QString &serie, &serie20, &chaveDia, &produto, &codigo, &cupomZeros;
        const ValoresItemCupom& valores;
    };
    // The Sintegra answers of the printer-day being read, asked once each.
    struct DiaSintegra {
        bool com60M = false;
        std::optional<bool> tem60A, temZ, tem60D, tem60R, tem60I;
    };

    std::optional<convenio::Produto75> Busca(const QString& codProd) override;
    std::vector<LinhaVenda> LeVendas(int& total);
    static void OrdenaComoOBanco(std::vector<LinhaVenda>& linhas);
    static ItemCupomConvenio EntradaCupom(const LinhaVenda& v);
    void Soma60M(const ItemDoDia& i, DiaSintegra& sintegra, Cupom60M& dia);
    void Soma60A(const ItemDoDia& i, DiaSintegra& sintegra);
    void Soma60D(const ItemDoDia& i, DiaSintegra& sintegra);
    void Soma60R(const ItemDoDia& i, const QString& mesAno);
    void Soma60I(const ItemDoDia& i);
    QString ProdutoVendido(const QString& codigo);
    void Registro75(const QString& produto);

    // One statement per text for the whole run, prepared once.
    Consulta& Q(const QString& texto);
    void Abre(Consulta& q);

    QString FiltroEmpresa(const QString& alias) const;
    QString Decodifica(const QString& numSerie);
    void Define60M(const LinhaVenda& v, const QString& serie, const QString& chaveDia, Cupom60M& dia);
    bool ImportaSintegra60M(const QString& serie, const QDate& dia, const QString& chaveDia, const LinhaVenda& v,
                            const Cupom60M& c);
    Consulta& SintegraDoDia(const QString& texto, const QString& serie, const QDate& dia);
    bool ImportaSintegra60A(const QString& serie, const QDate& dia);
    bool CarregaSintegra60D(const QString& serie, const QDate& dia);
    bool ImportaSintegra60D(const QString& serie, const QString& codProd, const QDate& dia);
    bool ImportaSintegra60I(const QString& serie, const QDate& dia);
    bool ImportaSintegra60R(const QString& serie, const QString& mesAno);
    bool ImportaAliquotasReducaoZ(const QString& serie, const QDate& dia);
    void Cancelamentos();

    Conexao& con_;
    QString empresa_cod_;
    convenio::TRegistrosConvenio registros_;
    convenio::EmpresaConvenio empresa_;
    convenio::TProgressoConvenio* progresso_ = nullptr;
    QDate inicio_, fim_;
    int comandos_ = 0;
    bool comEmpresa_ = true, comCancelado_ = true;
    QString emiteMapaResumo_;
    std::map<QString, std::unique_ptr<Consulta>> consultas_;
    QHash<QString, QString> produtos_;                                   // code -> code or "P00001"
    QHash<QString, QString> series_;                                     // stored serial -> decoded
    QSet<QString> com75_;                                                // sold codes given to record 75
    std::set<QStringList> importados_;                                   // Sintegra table + key already copied
    std::map<QStringList, bool> temSintegra_;                            // Sintegra table + key -> rows exist
    std::map<QStringList, std::vector<convenio::Linha60D>> sintegra60D_; // serial, day, product
    // Branch switches of the invoice step.
    QString serieSintegra_, serieSintegraD_, usarIpi_;
};

// The generator over the back end's local SQL attachment; null when it has none.
std::unique_ptr<convenio::TGeradorConvenio> CriaGeradorConvenio57_95(TDmPdvFisc& dm);

} // namespace sql
