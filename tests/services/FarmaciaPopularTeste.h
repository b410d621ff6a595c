/*
 * Sets up a till sale and a file-based Farmácia Popular client that exchanges files with a
 * simulated outside program through two folders. Each wait of the client runs one step of that
 * program on the same thread, so a whole exchange plays out without real delays. A test queues its
 * items, calls Solicita to write the request, and then inspects the folders, the sale or the log.
 */
#pragma once
// The Farmácia Popular client over a sale environment whose send and receive folders are
// served by the test peer, one peer step for every wait of the client, as the outside
// program works while the till waits.
#include "TefDiscadoTeste.h"
#include "harness/SaleEnvironment.h"
#include "services/ClassFarmaciaPopular.h"
#include "standins/farmaciapopular/ProgramaFarmaciaPopular.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

class FarmaciaPopularTeste {
public:
    static TLimiteRespostaFarmacia LimiteCurto() { return {500, 4}; }

    // Adds LOG=SIM right under the section heading, without which Log() would have nothing to
    // read.
    static QString Ini()
    {
        return SaleEnvironment::DefaultIni().replace(QStringLiteral("[LOCALCONFIG]\n"),
                                                     QStringLiteral("[LOCALCONFIG]\nLOG=SIM\n"));
    }

    explicit FarmaciaPopularTeste(TLimiteRespostaFarmacia limite = LimiteCurto(),
                                  std::unique_ptr<TZuvImp> impressora = nullptr)
        : amb(Ini(), std::move(impressora)), temporizador(std::make_shared<TemporizadorPasso>())
    {
        // The till is given Windows paths, while Envio and Recebe give the same folders under
        // drives/c in the test's base folder.
        amb.params().Farmacias.CAMINHO_AUT_PRE_VENDA = QStringLiteral("C:\\FP\\ENVIO");
        amb.params().Farmacias.CAMINHO_CONF_PRE_VENDA = QStringLiteral("C:\\FP\\RECEBE");
        // The callback keeps a pointer to this object, which must therefore stay where it was
        // built.
        temporizador->aoAguardar = [this] { programa.Passo(); };
        cliente = std::make_unique<TFarmaciaPopularArquivos>(temporizador, limite);
    }

    QString Envio(const QString& nome) const { return amb.pasta.Path(QStringLiteral("drives/c/FP/ENVIO/") + nome); }
    QString Recebe(const QString& nome) const { return amb.pasta.Path(QStringLiteral("drives/c/FP/RECEBE/") + nome); }
    // Index 0 gives the program's own subfolder, any other index its parent.
    static QString PastaPronto(int indice)
    {
        const QString base = QStringLiteral("drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/");
        return indice == 0 ? base + QStringLiteral("ssfarmaciapopular") : base;
    }

    // A programme item: EAN as reference, quantity, unit price.
    TProduto& ItemDoPrograma(const QString& codigo, const QString& ean, double quantidade, double preco)
    {
        TProduto& p = amb.Enfileira(codigo, quantidade, preco);
        p.SetReferencia(ean);
        p.SetFarmaciaPopular(true);
        return p;
    }

    // The authorisation request for every programme item, as the agreement dialog makes it.
    void Solicita(int posologia = 1)
    {
        // The header goes first, then one record for each item, then the close. The loop does not
        // look at the programme flag, so the queue should hold only programme items.
        cliente->GravaCabecalhoAutorizacao(QStringLiteral("15/03/2024"), QStringLiteral("529.982.247-25"),
                                           QStringLiteral("sp"), QStringLiteral("123456"));
        for (int i = 0; i < amb.fila().NumeroItens(); ++i) {
            TProduto& p = *amb.fila().GetItem(i);
            cliente->GravaItemAutorizacao(p.GetReferencia(), p.GetDescricao(), QString::number(posologia),
                                          TextoGeralBr(p.GetQuantidade()), TextoGeralBr(p.GetTotalItem(*Funcoes())),
                                          QStringLiteral("00000"));
        }
        cliente->FechaSolicitacao();
    }

    QString Log() const
    {
        // A log that cannot be opened reads as empty text, so a check that something is absent
        // would pass too.
        QFile f(amb.pasta.Path(QStringLiteral("VORPANEECF.LOG")));
        return f.open(QIODevice::ReadOnly) ? plataforma::DeCp1252(f.readAll()) : QString();
    }

    // Declared first because the simulated program's paths come from its folder. The client comes
    // last and is destroyed first, while everything it works with still exists.
    SaleEnvironment amb;
    std::shared_ptr<TemporizadorPasso> temporizador;
    farmpopsim::ProgramaFarmaciaPopular programa{Envio({}), Recebe({}), amb.pasta.Path(PastaPronto(0))};
    std::unique_ptr<TFarmaciaPopularArquivos> cliente;
};
