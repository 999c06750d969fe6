<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>qdx::CurvePlot</name>
    <message>
        <source>%1 %2 is outside the axis</source>
        <translation>%1 %2 超出坐标轴范围</translation>
    </message>
</context>
<context>
    <name>qdx::CurveWindow</name>
    <message>
        <source>Value under cursor</source>
        <translation>当前选项数值</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>qdx::OPCurve</name>
    <message>
        <source>Edit Custom Oil Pressure Sender</source>
        <translation>油压传感器编辑</translation>
    </message>
    <message>
        <source>Oil pressure sender curve</source>
        <translation>油压传感器曲线</translation>
    </message>
</context>
<context>
    <name>qdx::TemFuelCurve</name>
    <message>
        <source>Edit Custom Fuel Level sender</source>
        <translation>燃油液位传感器编辑</translation>
    </message>
    <message>
        <source>Fuel level sender curve</source>
        <translation>燃油液位传感器曲线</translation>
    </message>
    <message>
        <source>Edit Custom Temperature sender</source>
        <translation>温度传感器编辑</translation>
    </message>
    <message>
        <source>Temperature sender curve</source>
        <translation>温度传感器曲线</translation>
    </message>
</context>
</TS>
