#pragma once
// Fixture: a fresh temporary base folder for each test, the default restored afterwards.
#include "platform/BaseFolder.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

class PastaBaseTemp : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override { plataforma::DefinePastaBase(dir.path()); }
    void TearDown() override { plataforma::DefinePastaBase({}); }
};
