#include "savestatusmodel.h"

#include "savestatus.h"

SaveStatusModel::SaveStatusModel(QObject *parent) : QObject(parent)
{
    connect(&SaveStatus::shared(), &SaveStatus::problemChanged, this, &SaveStatusModel::textChanged);
}

QString SaveStatusModel::text() const
{
    return SaveStatus::shared().problem();
}
