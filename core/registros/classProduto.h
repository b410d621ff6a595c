#pragma once
// TProduto: one item of a sale. TColProdutos: a list that owns such items; the one
// process-wide sale queue is a TColProdutos shared with the item-sale thread.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classKit.h"
#include "core/registros/classLote.h"
#include "core/registros/classSerial.h"

class TFuncoesVorpane;

#include <atomic>
#include <functional>

// Phone-sale operations (the operation field of an item).
enum TOperacaoCelular : int {
    opNenhumaEscolhida = 0,
    opHabilitacao = 1,
    opMigracaoTdmaPos = 2,
    opMigracaoTdmaPre = 3,
    opMigracaoGsm = 4,
    opRefidelizacao = 5,
    opServicosOperadora = 6,
    opNenhum = 7,
};

class TProduto {
public:
    TProduto();
    virtual ~TProduto();
    TProduto(const TProduto&) = delete;
    TProduto& operator=(const TProduto&) = delete;

    // Identity.
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(QString, Referencia)
    PROPRIEDADE(QString, RefFabricante)
    PROPRIEDADE(QString, Descricao)
    PROPRIEDADE(QString, Descricao2)
    PROPRIEDADE(QString, CodGrupo)
    PROPRIEDADE(QString, TipoProd) // "S" is a service
    PROPRIEDADE(QString, CodProdBaixa)
    PROPRIEDADE(double, FatorConvBaixa)
    PROPRIEDADE(QString, MultDivBaixa)
    QString GetUnidadeSaida() const { return m_UnidadeSaida.trimmed(); }
    void SetUnidadeSaida(const QString& v) { m_UnidadeSaida = v; }

    // Grade, serial, lots, kit.
    PROPRIEDADE(int, Grade) // 0 none, 1 grade, 3 two sub-grades
    PROPRIEDADE(QString, DescGrade)
    QString GetCodGrade() const;
    void SetCodGrade(const QString& v) { m_CodGrade = v; }
    // Anything other than "S" or "N" reads as "N".
    QString GetControleSerie() const;
    void SetControleSerie(const QString& v) { m_ControleSerie = v; }
    PROPRIEDADE(QString, ControleLote)
    PROPRIEDADE_PROPRIA(TSerial, Serial)
    PROPRIEDADE_PROPRIA(TColLotes, Lotes)
    PROPRIEDADE_PROPRIA(TComponentesKit, ComponentesKit)

    // Price, quantity, discount.
    PROPRIEDADE(double, Preco)       // the price the item is sold at
    PROPRIEDADE(double, PrecoBase)   // the price as the product lookup loaded it
    PROPRIEDADE(double, PrecoTabela) // the product's register price
    PROPRIEDADE(double, PrecoLiquido)
    PROPRIEDADE(int, NDecimaisValor)
    PROPRIEDADE(double, Quantidade)
    PROPRIEDADE(QString, TipoQuant)
    PROPRIEDADE(double, VlrDesc)
    PROPRIEDADE(QString, TipoDesc) // "$" or "%"
    PROPRIEDADE(double, PrecoPromo)
    PROPRIEDADE(QDate, DataIniPromo)
    PROPRIEDADE(QDate, DataFimPromo)
    PROPRIEDADE(double, PercDescontoMaximo)
    PROPRIEDADE(bool, Fracionado)
    PROPRIEDADE(bool, LidoEtiquetaBalanca) // the scale label gave the quantity or value

    // Tax.
    PROPRIEDADE(QString, TipoAliquota) // letter matched against the printer's rate table
    PROPRIEDADE(QString, SubsTrib)
    PROPRIEDADE(QString, SitTributaria)
    PROPRIEDADE(double, PercBaseIcms)
    PROPRIEDADE(double, Aliquota)
    PROPRIEDADE(QString, CodAliquota) // "xx" means none

    // Queue state: a cancelled item stays in the queue so item numbers never shift.
    PROPRIEDADE(bool, Cancelado)
    // How the item of an imported quote leaves the shop: "R", "M", "A" or "I" (empty: no mark).
    PROPRIEDADE(QString, MarcaEntrega)

    // Fuel.
    PROPRIEDADE(QString, CodBico)
    PROPRIEDADE(QString, HoraMov)
    PROPRIEDADE(double, LitragemBomba)
    PROPRIEDADE(double, EncerranteInicial)
    PROPRIEDADE(double, EncerranteFinal)
    // The pending fuelling this item sells; the item step deletes it with the item.
    PROPRIEDADE_PROPRIA(TAbastecimento, Abastecimento)

    // Phone sale.
    PROPRIEDADE(int, Operacao) // TOperacaoCelular
    PROPRIEDADE(QString, CodTVenda)
    PROPRIEDADE(QString, TipoPlano) // "0" prepaid
    PROPRIEDADE(QString, TabelaPreco)
    PROPRIEDADE(int, CodPromocao)
    PROPRIEDADE(bool, OfertaTeste)
    PROPRIEDADE(QString, ChipGratis)
    PROPRIEDADE(bool, PacoteDados)

    // Pharmacy (Farmácia Popular).
    PROPRIEDADE(bool, FarmaciaPopular)
    PROPRIEDADE(float, QtdeAutorizadaFP)
    PROPRIEDADE(float, VlrAutorizadoFP)
    PROPRIEDADE(float, VlrMinisterioFP)
    PROPRIEDADE(float, VlrPacienteFP)
    PROPRIEDADE(int, Posologia)

    // Benefit card (reply fields of the card network).
    PROPRIEDADE(double, QtdeAutorizadaNovartis)
    PROPRIEDADE(double, Valor909Novartis)
    PROPRIEDADE(double, PrecoNovartis)   // the card's price of the item
    PROPRIEDADE(double, ClienteNovartis) // what the customer pays
    PROPRIEDADE(QString, CodRespostaNovartis)
    PROPRIEDADE(bool, VendidoNovartis)

public:
    // quantity × price − discount, to 2 decimals by the shared AjustaDecimais (TRUNCARRED).
    double GetTotalItem(const TFuncoesVorpane& funcoes) const;
    // [ImprimeReferencia] "R" prints the reference, "F" the maker's reference, when filled.
    QString GetCodImpressao(const QString& imprimeReferencia) const;
    // The promotional price on the printer's movement date when it is strictly cheaper.
    double GetPrecoPromocional(const QDate& dataMovimento) const;
    // Keeps the percentage on the item and answers the discount it allows in money.
    double GetDescontoMaximo(double percDescontoMaximo, const TFuncoesVorpane& funcoes);

    bool TipoPlanoZero() const { return m_TipoPlano == QLatin1String("0"); }
    bool SemOperacao() const;
    bool DispensaTelefone() const;
    bool DispensaChip() const;
    bool EhRefidelizacao() const { return m_Operacao == opRefidelizacao; }
    bool EhMigracaoPrePago() const { return m_Operacao == opMigracaoTdmaPre; }
    bool TVenda1033a1035ComOperacao() const;

    // The product or group code is one of the codes of a settings list (ProdutosChip,
    // GrupoProdCel...); see CodigoNaLista.
    bool EhChip(const QString& produtosChip) const;
    bool EhCelular(const QString& grupoProdCel) const;
    bool EhAcessorio(const QString& grupoAcessorios) const;
    bool EhModem(const QString& grupoProdModem) const;
    bool EhServClaroPoc(const QString& servClaroPoc) const;
    bool EhServPacoteDados(const QString& servPacoteDados) const;
    bool EhServPortabilidade(const QString& servPortabilidade) const;

    // Database lookups by promotion code (VerificaPromocaoPoc, VerificaSegundoProdutoCustoZero).
    using ConsultaPromocao = std::function<bool(int codPromocao)>;
    bool PromocaoPoc(const ConsultaPromocao& verificaPromocaoPoc) const;
    bool SegundoProdutoCustoZero(const ConsultaPromocao& verificaSegundoProdutoCustoZero) const;

private:
    bool TVenda1033a1035() const;

    QString m_UnidadeSaida;
    QString m_CodGrade;
    QString m_ControleSerie;
};

// Whether a settings list holds the code as a whole code. The list is split at every
// character that is not a letter or digit; a list written without separators is cut in
// pieces of the code's length. An empty code is never held.
bool CodigoNaLista(const QString& lista, const QString& codigo);

class TColProdutos {
public:
    // Called after each append, once the new count is visible to the item-sale thread.
    using Despertador = std::function<void()>;

    TColProdutos() = default;
    ~TColProdutos() = default;
    TColProdutos(const TColProdutos&) = delete;
    TColProdutos& operator=(const TColProdutos&) = delete;

    void DefineDespertador(Despertador despertador) { despertador_ = std::move(despertador); }

    // The changes below happen on the user-interface thread only.
    int AdicionaItem(std::unique_ptr<TProduto> item);
    void CancelaItem(int indice);
    void Limpa();
    // Frees the current items and takes over every item of the origin, which ends empty.
    // The queue object stays the same; items that arrive wake the item-sale thread through
    // the wake-up hook, as an append does.
    void SubstituiItens(TColProdutos& origem);
    // Frees the items from the last one down to the index, so the count equals the index.
    void RemoveAPartirDe(int indice);

    // The one read the item-sale thread may make.
    int NumeroItens() const { return contagem_.load(std::memory_order_acquire); }

    TProduto* GetItem(int indice) const { return itens_.GetItem(indice); }
    TProduto* LocalizaProduto(const QString& codProd) const;
    double QuantidadeProduto(const QString& codProd) const;
    bool TemItemFarmaciaPopular() const;
    double TotalLiquido() const;
    double TotalDescontos() const;
    double TotalBruto() const { return TotalLiquido() + TotalDescontos(); }
    double TotalPrecoNovartis() const;
    double TotalClienteNovartis() const;

private:
    double SomaAtivos(const std::function<double(const TProduto&)>& valor) const;
    void PublicaContagem() { contagem_.store(itens_.Count(), std::memory_order_release); }

    TListaPropria<TProduto> itens_;
    std::atomic<int> contagem_{0};
    Despertador despertador_;
};

// Moves the items of an imported list into the sale queue (in place of copying the list
// object over the queue). Raises the two messages of a missing list.
void SubstituiItens(TColProdutos* origem, TColProdutos* destino);
