#pragma once
// The PAF-ECF register of one fiscal printer (records R01 to R07), as the database
// interface fills it; the fiscal files write it. TDemaisDocumentos is also the record
// through which every printed non-fiscal document is stored.
#include "core/config/ListaPropria.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <memory>

class TDemaisDocumentos {
public:
    int NumeroECF = 0; // filled only when read back for R06
    int COO = 0;
    int GNF = 0;
    int GRG = 0;
    int CDC = 0;
    QString Denominacao; // "RG", "CC", "CN", "NC" ...
    QDate DataFinalEmissao;
    QString HoraFinalEmissao;
    // The day the till printed it, under which its row is filed; empty: the day it is written.
    QDate DataMovimento;
    // A non-fiscal receipt is paid like a coupon, and the printer adds it to the day's total
    // of that payment form: its means and amount make its R07 line. Empty for the others.
    QString MeioPagamento;
    double ValorPagamento = 0.0;
};

struct TParamDadosAplicativo;
class TFilial;

class TR01 {
public:
    // The shop's and the program's identification: the shop from the branch record (when
    // the database gives one), the program's maker, version and MD5 from the settings.
    void PreencheIdentificacao(const TParamDadosAplicativo& aplicativo, const TFilial* filial);

    QString NumSerie;
    QString MFAdicional;
    QString TipoECF;
    QString Marca;
    QString Modelo;
    QString VersaoSB;
    QDate DataInstalacaoSB;
    QString HoraInstalacaoSB;
    QString NumeroOrdemECF; // 3 characters
    QString CnpjUsuario;
    QString InscEstUsuario;
    QString CnpjSoftwareHouse;
    QString InscEstSoftwareHouse;
    QString InscMunicipalSoftwareHouse;
    QString RazaoSocialSoftwareHouse;
    QString NomeAplicativo;
    QString VersaoAplicativo;
    QString Md5Aplicativo;
    QDate DataInicial;
    QDate DataFinal;
    QString VersaoLeiaute = QStringLiteral("0104");
};

class TRelacaoReducaoZ { // R02
public:
    int NumeroOrdemECF = 0;
    int CRZ = 0;
    int COO = 0;
    int CRO = 0;
    QDate DataMovimento;
    QDate DataEmissao;
    QString HoraEmissao;
    double VendaBrutaDiaria = 0.0;
    bool ParametroDescontoIssqn = true;
};

class TDetalheReducaoZ { // R03
public:
    int NumeroOrdemECF = 0;
    int CRZ = 0;
    QString CodigoTotalizador;
    double ValorAcumulado = 0.0;
};

class TDadosCupomFiscal { // R04
public:
    int NumeroOrdemECF = 0;
    int CCF = 0;
    int COO = 0;
    QDate DataMovimento;
    double SubTotal = 0.0;
    double Desconto = 0.0;
    QString TipoDesconto; // "V" value, "P" percentage
    double Acrescimo = 0.0;
    QString TipoAcrescimo;
    double TotalLiquido = 0.0;
    QString Cancelamento; // "S", "N", "P"
    double AcrescimoCancelado = 0.0;
    QString OrdemAplicacao;    // "A", "D"
    QString NomeAdquirente;    // 40
    QString CpfCnpjAdquirente; // 14
};

class TDetalheCupomFiscal { // R05
public:
    int NumeroOrdemECF = 0;
    int COO = 0;
    int CCF = 0;
    int NumeroItem = 0;
    QString CodProd;
    QString Descricao;
    double Quantidade = 0.0;
    QString Unidade;
    double ValorUnitario = 0.0;
    double Desconto = 0.0;
    double Acrescimo = 0.0;
    double TotalLiquido = 0.0;
    QString TotalizadorParcial;
    QString Cancelamento; // "S", "N", "P"
    double QuantidadeCancelada = 0.0;
    double ValorCancelado = 0.0;
    double AcrescimoCancelado = 0.0;
    QString ArredondamentoTruncamento; // "A", "T"
    QString ProducaoPropria;           // "P", "T"
    int CasasDecimaisQuantidade = 0;
    int CasasDecimaisValorUnitario = 0;
};

class TDetalheMeioPagamento { // R07
public:
    int NumeroOrdemECF = 0;
    int COO = 0;
    int CCF = 0;
    int GNF = 0;
    QString MeioPagamento;
    double Valor = 0.0;
    QString Estorno; // "S", "N", "P"
    double ValorEstornado = 0.0;
};

class TR02 : public TListaPropria<TRelacaoReducaoZ> {};
class TR03 : public TListaPropria<TDetalheReducaoZ> {};
class TR04 : public TListaPropria<TDadosCupomFiscal> {};
class TR05 : public TListaPropria<TDetalheCupomFiscal> {};
class TR06 : public TListaPropria<TDemaisDocumentos> {};
class TR07 : public TListaPropria<TDetalheMeioPagamento> {};

class TAnexoVI {
public:
    QString CodigoNacional;
    int NumeroMaquina = 0;
    QString NumSerie;
    QDate Data; // end of the period, part of the file name
    TAnexoVI(); // the R01 identification comes from the context's settings and database
    std::unique_ptr<TR01> R01 = std::make_unique<TR01>();
    // A list the builder found empty is left null and no line of its kind is written.
    std::unique_ptr<TR02> R02 = std::make_unique<TR02>();
    std::unique_ptr<TR03> R03 = std::make_unique<TR03>();
    std::unique_ptr<TR04> R04 = std::make_unique<TR04>();
    std::unique_ptr<TR05> R05 = std::make_unique<TR05>();
    std::unique_ptr<TR06> R06 = std::make_unique<TR06>();
    std::unique_ptr<TR07> R07 = std::make_unique<TR07>();
};

class TColecaoAnexoVI : public TListaPropria<TAnexoVI> {};
