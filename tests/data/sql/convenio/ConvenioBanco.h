/*
 * Fills a till database with the rows the Convênio generator reads, runs the generator over one
 * month and hands out the records it built. The constructor stores the company, the printer and
 * three products; a test then adds its coupons and other rows, calls Gera, and only after that
 * reads the result through R(). Rows added after Gera need another run to show. The generator and
 * Executa both work on the connection of banco.
 */
#pragma once
// A small till database for the Convênio generator tests: the company, one registered
// fiscal printer (machine 0001, serial "ECF0001" stored scrambled), products, and helpers
// to add coupons and invoices row by row.
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/convenio/UDMGeraConvenio57_95.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <QtCore/QDate>

class ConvenioBanco {
public:
    using Linha = TestDatabase::Linha;

    ConvenioBanco()
    {
        banco.Insere(QStringLiteral("Filiais"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("CGC"), QStringLiteral("11.222.333/0001-81")},
                                                  {QStringLiteral("InscEst"), QStringLiteral("9012345678")},
                                                  {QStringLiteral("RazaoSocial"), QStringLiteral("LOJA TESTE")},
                                                  {QStringLiteral("Cidade"), QStringLiteral("CURITIBA")},
                                                  {QStringLiteral("Estado"), QStringLiteral("PR")},
                                                  {QStringLiteral("Telefone"), QStringLiteral("(41)3333-4444")}}});
        const QString serie = QStringLiteral("ECF0001");
        // The printer is registered as 001 while coupons carry 0001, and the generator has to pair
        // the two. The tests expect the plain serial in the records, so it also has to undo the
        // scrambling.
        banco.Insere(QStringLiteral("PdvFisc"),
                     {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                       {QStringLiteral("Maquina"), QStringLiteral("001")},
                       {QStringLiteral("NumSerie"), Funcoes()->CodificaIni(serie, int(serie.size()))}}});
        // One product each at 17, 0 and 7 %. Coupon items state their own rate, and nothing here
        // copies it from the product.
        Produto(QStringLiteral("000001"), 17, QStringLiteral("R"));
        Produto(QStringLiteral("000002"), 0, QStringLiteral("R"));
        Produto(QStringLiteral("000003"), 7, QStringLiteral("R"));
    }

    void Produto(const QString& codigo, double aliquota, const QString& tipo)
    {
        banco.Insere(QStringLiteral("Produto"), {{{QStringLiteral("CodProd"), codigo},
                                                  {QStringLiteral("Descricao"), QStringLiteral("PRODUTO ") + codigo},
                                                  {QStringLiteral("UnidadeSaida"), QStringLiteral("UN")},
                                                  {QStringLiteral("TipoProd"), tipo},
                                                  {QStringLiteral("AliqIcmsReg00"), aliquota},
                                                  {QStringLiteral("BaseIcmsReg00"), 100.0}}});
    }

    // One coupon of machine 0001 with its items (product, quantity, price, rate, zero kind).
    struct Item {
        // Items are written as plain lists, so the order of the fields matters: {"000001", 2, 5,
        // 17} is 2 units at 5,00 and 17 %.
        QString produto;
        double quantidade, preco, aliquota;
        // Tells zero-rated items apart: "2" is totalled under F, and the empty default under I.
        QString zero = {};
        QString cancelado = QStringLiteral("N");
        // An amount, not a percentage: 1 x 10,00 with a discount of 10 leaves a TotalItem of 0.
        double desconto = 0;
    };
    // desconto, acrescimo and cancelado go on the coupon's own row and change no item. Sharing
    // them out is the generator's work: 1,50 off items of 10,00 and 5,00 leaves 9,00 and 4,50.
    void Cupom(const QDate& dia, const QString& cupom, const std::vector<Item>& itens, double desconto = 0,
               double acrescimo = 0, const QString& cancelado = QStringLiteral("N"),
               const QString& maquina = QStringLiteral("0001"))
    {
        banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                  {QStringLiteral("Pdv"), maquina},
                                                  {QStringLiteral("Cupom"), cupom},
                                                  {QStringLiteral("Maquina"), maquina},
                                                  {QStringLiteral("Dt_Movimento"), dia},
                                                  {QStringLiteral("Cancelado"), cancelado},
                                                  {QStringLiteral("CRO"), QStringLiteral("000002")},
                                                  {QStringLiteral("VlrDesconto"), desconto},
                                                  {QStringLiteral("VlrAcrescimo"), acrescimo}}});
        // Restarts with each coupon and is raised before use, so the first item is 1, which the
        // 60I record shows as 001.
        int n = 0;
        for (const Item& i : itens)
            banco.Insere(QStringLiteral("VendPdv"),
                         {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                           {QStringLiteral("Pdv"), maquina},
                           {QStringLiteral("Cupom"), cupom},
                           {QStringLiteral("Item"), QString::number(++n)},
                           {QStringLiteral("CodProd"), i.produto},
                           {QStringLiteral("Maquina"), maquina},
                           {QStringLiteral("Quantidade"), i.quantidade},
                           {QStringLiteral("VlrUnit"), i.preco},
                           {QStringLiteral("VlrDesc"), i.desconto},
                           {QStringLiteral("TotalItem"), i.quantidade * i.preco - i.desconto},
                           {QStringLiteral("AliqIcms"), i.aliquota},
                           {QStringLiteral("TipoAliqZero"), i.zero},
                           {QStringLiteral("Cancelado"), i.cancelado}}});
    }

    void Executa(const QString& comando) { banco.con().ExecutaDireto(comando); }

    // Covers inicio to the last day of its month, by default 1 to 31 March 2026. Each call
    // replaces the generator, so references taken from an earlier run no longer hold.
    sql::TDMGeraConvenio57_95& Gera(const QDate& inicio = {2026, 3, 1})
    {
        gerador = std::make_unique<sql::TDMGeraConvenio57_95>(banco.con(), QStringLiteral("01"));
        gerador->GeraRegistros(inicio, convenio::UltimoDiaMes(inicio), progresso);
        return *gerador;
    }
    // Needs a Gera call first, as gerador is null until then.
    convenio::TRegistrosConvenio& R() { return gerador->Registros(); }

    SaleEnvironment ambiente;
    TestDatabase banco;
    convenio::TProgressoMudo progresso;
    // Declared last and so destroyed first, while the connection and progress object it was given
    // still exist.
    std::unique_ptr<sql::TDMGeraConvenio57_95> gerador;
};
